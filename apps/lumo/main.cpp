#include <cstdio>

int main() {
    std::puts("Lumo is built, but there is no game to start yet.");
    return 0;
}
