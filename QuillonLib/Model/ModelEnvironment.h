#pragma once

#include "ZorlinCore/Files/Path.h"

namespace Quillon {

class Preferences;

/// What the model needs of the application. It is installed for as long as the one instance lives.
class ModelEnvironment {
public:
    /// The preferences must outlive the environment.
    explicit ModelEnvironment(const Preferences& preferences);
    ~ModelEnvironment();
    ModelEnvironment(const ModelEnvironment&) = delete;
    ModelEnvironment& operator=(const ModelEnvironment&) = delete;

    /// Throws std::logic_error while there is none.
    static const ModelEnvironment& Get();

    const Preferences& GetPreferences() const { return m_preferences; }

    /// Holds one folder for each project. Created when missing.
    Zorlin::Path GetProjectDataFolder() const;

    /// A stored path with its library aliases replaced.
    Zorlin::Path ExpandPath(Zorlin::StringRef storedPath) const;

private:
    const Preferences& m_preferences;
};

}
