"""One module per tune; each has build() -> mono float samples at 22050 Hz."""
