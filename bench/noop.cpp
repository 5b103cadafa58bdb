// Exits at once: the cost of starting and waiting for a program.
int main() { return 0; }
