// mivo_bare: the floor of a start. It is linked with the same libraries as `mivo` (the shared ones
// are all loaded, see bench/CMakeLists.txt) and ends at once.
int main() { return 0; }
