#include "QuillonLib/App/SystemInfo.h"

#include <sys/utsname.h>

#include <filesystem>
#include <fstream>

namespace Quillon {

using namespace Zorlin;

namespace {

/// None for a file that cannot be read, which is common here and not worth a log line.
List<String> readLines(const Path& file)
{
    List<String> lines;
    std::ifstream stream(file.c_str());
    for (std::string line; std::getline(stream, line);)
        lines.Add(line);
    return lines;
}

String readFirstLine(const Path& file)
{
    const List<String> lines = readLines(file);
    return lines.IsEmpty() ? String() : lines.front().Trim();
}

/// The value of the first line "name=value" or "name: value", without its quotation marks.
String readField(const Path& file, StringRef name)
{
    for (const String& line : readLines(file)) {
        const std::size_t separator = line.find_first_of("=:");
        if (separator != line.npos && String(line.substr(0, separator)).Trim() == name)
            return String(line.substr(separator + 1)).Trim().Replace("\"", "");
    }
    return {};
}

List<Path> listEntries(const Path& folder)
{
    List<Path> entries;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder.c_str(), ignored))
        entries.Add(entry.path().native());
    std::ranges::sort(entries);
    return entries;
}

/// "vendor product" for an id such as "8086:9A49". In the list, a vendor's products follow it, indented by a tab.
String findPciName(const Path& root, const String& id)
{
    const List<String> numbers = id.ToLower().Split(":");
    if (numbers.Count() != 2)
        return {};
    const String vendorStart = numbers[0] + "  ";
    const String productStart = "\t" + numbers[1] + "  ";

    String vendor;
    for (const String& line : readLines(root / "usr/share/misc/pci.ids")) {
        if (vendor.IsEmpty() && line.starts_with(vendorStart))
            vendor = line.substr(vendorStart.size());
        else if (!vendor.IsEmpty() && line.starts_with(productStart))
            return vendor + " " + line.substr(productStart.size());
        else if (!vendor.IsEmpty() && !line.starts_with('\t') && !line.starts_with('#'))
            break;
    }
    return vendor;
}

String readDriver(const Path& entry)
{
    return readField(entry / "device/uevent", "DRIVER");
}

/// The product behind an entry of /sys/class, else its driver, else the entry's own name.
String readDeviceName(const Path& root, const Path& entry)
{
    for (const String& name : {findPciName(root, readField(entry / "device/uevent", "PCI_ID")), readDriver(entry)}) {
        if (!name.IsEmpty())
            return name;
    }
    return entry.GetFileName();
}

void readOperatingSystem(const Path& root, SystemInfo& info)
{
    utsname system{};
    if (uname(&system) != 0)
        return;
    info.OsBuildNumber = system.release;
    if (const String name = readField(root / "etc/os-release", "PRETTY_NAME"); !name.IsEmpty())
        info.OsName = String::Format("{} {}", name, system.machine);
}

void readMemory(const Path& root, SystemInfo& info)
{
    constexpr std::int64_t BytesPerKilobyte = 1024;
    if (const auto kilobytes = readField(root / "proc/meminfo", "MemTotal").Replace(" kB", "").ParseInt())
        info.MemoryCapacities.Add(std::to_string(*kilobytes * BytesPerKilobyte));
}

void readNetworkAdapters(const Path& root, SystemInfo& info)
{
    for (const Path& entry : listEntries(root / "sys/class/net")) {
        if (entry.GetFileName() != "lo" && !readFirstLine(entry / "address").IsEmpty())
            info.NetworkAdapterNames.Add(readDeviceName(root, entry));
    }
}

void readVideoControllers(const Path& root, SystemInfo& info)
{
    for (const Path& entry : listEntries(root / "sys/class/drm")) {
        // Beside "card0" lie its connectors, such as "card0-HDMI-A-1".
        if (const String name = entry.GetFileName(); !name.starts_with("card") || name.Contains("-"))
            continue;
        // A driver that is part of the kernel has no version of its own.
        const String version = readFirstLine(root / "sys/module" / readDriver(entry) / "version");
        info.VideoControllerNames.Add(readDeviceName(root, entry));
        info.VideoDriverVersions.Add(version.IsEmpty() ? info.OsBuildNumber : version);
    }
}

}

SystemInfo SystemInfo::Read(const Path& root)
{
    SystemInfo info;
    readOperatingSystem(root, info);
    info.CpuName = readField(root / "proc/cpuinfo", "model name");
    info.BiosManufacturer = readFirstLine(root / "sys/class/dmi/id/bios_vendor");
    readMemory(root, info);
    readNetworkAdapters(root, info);
    readVideoControllers(root, info);
    return info;
}

const SystemInfo& CollectSystemInfo()
{
    static const SystemInfo info = SystemInfo::Read();
    return info;
}

}
