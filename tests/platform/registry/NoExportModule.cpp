// A shared library that loads but is no COM server: it exports no DllGetClassObject.
extern "C" int RegistryTestNotAServer() {
    return 1;
}
