#include <cstdio>

// PLACEHOLDER until the main window exists.
int main() {
    std::puts("Quorvane has no window yet.");
    return 0;
}
