// For the leak checker of the sanitized build (LeakSanitizer, which calls this function when the
// program has it): fontconfig, under FLTK's font code, keeps its parsed configuration and the
// patterns of the fonts FLTK caches for the whole process, held where the checker cannot see, so
// it counts them lost. Only blocks allocated inside fontconfig are left out; valgrind's
// suppressions for the same blocks are in fltk-libraries.supp.
extern "C" const char* __lsan_default_suppressions();

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

// The count of what was left out would only repeat the same fontconfig blocks after every run.
extern "C" const char* __lsan_default_options();

extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
