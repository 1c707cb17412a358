// The headless runner: the real frame loop on the headless backend. Not built yet.
#include <cstdio>

int main() {
    std::fprintf(stderr, "fangorama-sim: not built yet\n");
    return 1;
}
