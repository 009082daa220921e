#include <cstdio>

int main() {
    std::printf("kelmo\n");
    return 0;
}
