// A module that loads but has no resources: no resource directory is exported.
extern "C" __attribute__((visibility("default"))) int ZarnBareModuleAnswer() {
    return 42;
}
