/*
 * Turns the cause of a refusal and its root into the exception's text, and keeps both for whoever
 * catches it.
 */
#include "ZorlinCore/Files/StagedInstallRefusedException.h"

namespace Zorlin {

namespace {

String describe(StagedInstallRefusedException::Cause cause, const Path& root)
{
    using Cause = StagedInstallRefusedException::Cause;
    switch (cause) {
    case Cause::Busy:
        return String::Format("another install or a removal holds {}", root);
    case Cause::Installing:
        return String::Format("an install holds {}", root);
    case Cause::Unfinished:
        return String::Format("an unfinished install is left in {}", root);
    case Cause::UnfinishedInReadOnlyRoot:
        return String::Format("an unfinished install is left in {}, which cannot be changed", root);
    case Cause::ReadOnlyRoot:
        return String::Format("{} cannot be changed", root);
    }
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // can warn when a cause is added without its text.
    return String::Format("an install into {} was refused", root);
}

}

StagedInstallRefusedException::StagedInstallRefusedException(Cause cause, const Path& root, int code)
    : IOException(describe(cause, root), code)
    , m_cause(cause)
    , m_root(root)
{
}

}
