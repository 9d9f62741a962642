// What the thread sanitizer is to overlook. Only libraries that are built without it belong here, each with the reason.
// "race:" hides every report with the name anywhere in a stack, so it must name nothing that calls back into our code.

extern "C" const char* __tsan_default_suppressions()
{
    return
        // PulseAudio recycles its memory through lock-free lists.
        "race:pa_iochannel_read_with_ancil_data\n"
        "race:pa_mutex_new\n"
        "race:pa_packet_new_data\n"
        "race:pa_xmalloc\n"
        // UNO closes its pipe while its own reader waits on it, and counts the owners of its strings unseen.
        "race:osl_closePipe\n"
        "race:uno_type_destructData\n"
        // UNO's headers look a type up without a lock, where its library has made the type under a lock of its own.
        "race:com::sun::star::uno::BaseReference::iquery\n"
        // The type getters that the UNO generator writes into our build make each type once behind a check without a
        // lock and a compiler barrier, which is enough on this processor but not seen by the sanitizer; the getters
        // call only UNO's type library.
        "race:cppu_detail_getUnoType\n"
        // The same check guards the statics of UNO's helper classes; only UNO's headers touch them.
        "race:rtl_Instance\n"
        // UNO's bridge to C++ copies the type names that those getters made on another thread. This form hides only
        // what the bridge does itself, not the calls that it passes on to our listeners.
        "called_from_lib:libgcc3_uno.so\n"
        // FFmpeg counts the owners of a buffer with atomic operations in its own library, where the sanitizer does not
        // see them: the last owner frees the buffer after another thread has read it.
        "race:av_buffer_unref\n"
        // GLib, Fontconfig and WebKit lock in ways of their own. This form hides only what they do themselves.
        "called_from_lib:libglib-2.0.so\n"
        "called_from_lib:libgobject-2.0.so\n"
        "called_from_lib:libgio-2.0.so\n"
        "called_from_lib:libfontconfig.so\n"
        "called_from_lib:libjavascriptcoregtk-4.1.so\n"
        "called_from_lib:libwebkit2gtk-4.1.so\n"
        // The texts that GLib's own threads format for GTK.
        "race:__vasprintf_internal\n"
        // The C library guards the time zone with a lock of its own.
        "race:tzset_internal\n";
}

// With GLib overlooked, its callers seem to unlock what nobody has locked. Our own locks are all held by guards, and
// the order of locks is still checked.
//
// What a library built without the sanitizer reads and writes through the C library, such as UNO freeing a name of a
// thread in its pool that another of its threads compared last, is overlooked too: the library's own counts of owners,
// which would order the two, are not seen. Its locks are still followed, and so is what our code does through the C
// library itself. The standard C++ library is one of those built without it, so the copies that its compiled members
// make of our strings and streams go unchecked; what its headers compile into our code is checked.
extern "C" const char* __tsan_default_options()
{
    return "report_mutex_bugs=0:ignore_noninstrumented_modules=1";
}
