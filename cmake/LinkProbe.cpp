// An executable that links one library and nothing else, never built: the
// build's link line for it shows everything that library brings along.
int main() {
    return 0;
}
