"""Picture families of the Fangorama art generator."""
