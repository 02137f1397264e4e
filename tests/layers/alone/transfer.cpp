// The transfer library links over the layers below alone: it reaches the
// window only through TransferHost.
int main() { return 0; }
