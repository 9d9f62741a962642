// What the leak sanitizer is to overlook: memory that other people's libraries take once and keep to the end.

extern "C" const char* __lsan_default_suppressions()
{
    return
        // Fontconfig links its configuration by offsets, which the sanitizer does not take for pointers.
        "leak:libfontconfig.so\n"
        // UNO's generated headers make the description of a type twice, and drop one with all its parts.
        "leak:cppu_detail_getUnoType\n"
        "leak:libuno_cppu.so\n"
        "leak:libuno_sal.so\n"
        // WebKit keeps its own heap, in which the sanitizer does not look for pointers.
        "leak:libjavascriptcoregtk\n"
        // GLib abandons its table of quarks when that grows. Its stacks end here, for want of frame pointers.
        "leak:^g_malloc$\n"
        // An encoder that refuses its parameters keeps its copy of them.
        "leak:libx264.so\n";
}

// The table of suppressions that were used would look like a report. GCC 12's sanitizer misjudges where the
// thread-local storage of a loaded library lies, and then crashes in its search for leaks.
extern "C" const char* __lsan_default_options()
{
    return "print_suppressions=0:intercept_tls_get_addr=0";
}
