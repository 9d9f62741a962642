#pragma once

#include <string>

namespace Testing {

// Mounts a small disk on the folder, seen only by this process and the programs that it starts from now on.
class SmallDisk {
public:
    static constexpr std::size_t Size = 8 << 20;

    explicit SmallDisk(std::string folder);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    // False where this user may not have a mount namespace.
    bool IsMounted() const { return m_isMounted; }
    void Fill();
    void Free();
    // From here on nothing on it can be changed (EROFS). False when the disk would not be made so.
    bool MakeReadOnly();

private:
    const std::string m_folder;
    const std::string m_filler = m_folder + "/filler";
    const bool m_isMounted;
};

// Makes the folder read-only for this process and the programs that it starts from now on, as a file system mounted
// read-only is, also for a user who may write anywhere. False where this user may not have a mount namespace.
bool MountReadOnly(const std::string& folder);

}
