#pragma once

#include "Ostrel/Utility/HrException.h"

namespace Ostrel {

/// The sound server refused, failed or ended a request.
class SoundServerException : public HrException {
public:
    using HrException::HrException;
};

}
