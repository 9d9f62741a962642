/*
 * Builds a small imitation of the Linux system folders under a temporary root and checks what
 * SystemInfo::Read gathers from it, then checks CollectSystemInfo on the running machine.
 */
#include "QuillonLib/App/SystemInfo.h"
#include "Tests/Support/Basics/TemporaryFolder.h"

#include <gmock/gmock.h>

using namespace Quillon;
using namespace testing;

TEST(SystemInfo, ReadsTheSystemsFiles)
{
    const Testing::TemporaryFolder root;
    // An empty root still gives a result, with a placeholder name and empty fields.
    EXPECT_THAT(
        SystemInfo::Read(root.GetPath()), FieldsAre("Unknown", _, "", "", IsEmpty(), IsEmpty(), IsEmpty(), IsEmpty()));

    root.Write("etc/os-release", "NAME=Short\nPRETTY_NAME=\"Some Linux 12\"\n");
    // A match on just the start of the key would take 85 from the first line.
    root.Write("proc/cpuinfo", "model\t\t: 85\nmodel name\t: Fast CPU @ 2GHz\n");
    root.Write("proc/meminfo", "MemTotal:        8388608 kB\n");
    root.Write("sys/class/dmi/id/bios_vendor", "Maker\n");
    for (const std::string name : {"lo", "eth0", "vpn0"})
        root.Write("sys/class/net/" + name + "/address", "00:00:00:00:00:00\n");
    root.Write("sys/class/net/eth0/device/uevent", "DRIVER=net\nPCI_ID=00AA:0002\n");
    root.Write("sys/class/drm/card0/device/uevent", "DRIVER=outside\nPCI_ID=00BB:0002\n");
    root.Write("sys/class/drm/card0-HDMI-A-1/status", "");
    root.Write("sys/class/drm/card1/device/uevent", "DRIVER=inside\n");
    root.Write("sys/module/outside/version", "5.1\n");
    // Device 0002 is listed under 00bb but not 00aa, so eth0 yields just its vendor's name.
    root.Write("usr/share/misc/pci.ids", "00aa  Wires\n\t0001  Other\n00bb  Pixels\n# note\n\t0002  Painter\n");

    const SystemInfo info = SystemInfo::Read(root.GetPath());
    // 8388608 kB times 1024 is 8589934592. Without a PCI id, vpn0 is shown by its interface name
    // and card1 by its driver; lo and the connector entry are left out.
    EXPECT_THAT(info,
        FieldsAre(StartsWith("Some Linux 12 "), Ne(""), "Fast CPU @ 2GHz", "Maker", ElementsAre("8589934592"),
            ElementsAre("Wires", "vpn0"), ElementsAre("Pixels Painter", "inside"),
            ElementsAre("5.1", info.OsBuildNumber)));
}

TEST(SystemInfo, DescribesThisComputer)
{
    EXPECT_NE(CollectSystemInfo().OsName, "Unknown");
    EXPECT_THAT(CollectSystemInfo().MemoryCapacities, SizeIs(1));
}
