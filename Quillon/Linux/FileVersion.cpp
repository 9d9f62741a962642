namespace Quillon {

namespace {

/// The installer reads the version from the program's file, without running it.
[[gnu::used, gnu::retain]] constexpr char FileVersionMark[] = "@(#)FileVersion " PRODUCT_VERSION;

}

}
