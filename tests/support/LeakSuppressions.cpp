// The desktop libraries keep a few caches for the life of the process;
// those, and nothing else of theirs, are not leaks of ours.
// Most suppressions name the start-up function under which its cache is
// made, so a string that our own code gets from GLib and forgets to free is
// still reported. Every test program tells LeakSanitizer so.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:FcInitLoadConfigAndFonts\n"  // fontconfig's configuration and font lists
           "leak:atk_bridge_adaptor_init\n"  // GTK's accessibility bridge, made by gtk_init
           // Pango's font map keeps the fontconfig patterns and font sets of
           // every font it loaded for the life of the process. Unwound
           // quickly (below), such a stack ends in fontconfig itself, so
           // fontconfig is named whole: our own code frees every pattern,
           // set and object set it makes before it returns.
           "leak:libfontconfig.so\n"
           "leak:FcDefaultSubstitute\n"
           "leak:FcPatternDuplicate\n"
           "leak:FcFontRenderPrepare\n"
           "leak:FcFontSetList\n"
           // libsecret's search makes each item it finds through an
           // asynchronous start whose small closure it never frees; our code
           // frees the items the search returns.
           "leak:secret_item_new_for_dbus_path\n"
           // gloox's GnuTLS client makes its certificate credentials anew
           // when a connection ends and never frees them (a leak of the
           // library, a few hundred KB with the system's authorities per
           // connection).
           "leak:gloox::GnuTLSClient::init\n"
           // and does not free the channel binding data it asks GnuTLS for.
           "leak:gloox::GnuTLSBase::channelBinding\n";
}

// Allocations are unwound by their frame pointers: the complete unwinder
// takes nine tenths of a sanitized test's time. The desktop libraries are
// built without frame pointers, which stop the fast unwinder at their first
// frame; the test programs whose library caches can only be told from our
// leaks by the function they were made under (the keyring's and gloox's)
// ask for the complete one (fast_unwind_on_malloc=0, tests/CMakeLists.txt).
extern "C" const char* __asan_default_options() {
    return "fast_unwind_on_malloc=1";
}
