// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "Faults.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace tampel::test {

std::string InChild(const std::function<std::string()>& body) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        throw std::runtime_error("no pipe");
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        alarm(20);  // a save that blocks fails the test instead of hanging it
        std::string said;
        try {
            said = body();
        } catch (const std::exception& failure) {
            said = std::string("unexpected: ") + failure.what();
        }
        [[maybe_unused]] const ssize_t ignored = write(pipeEnds[1], said.data(), said.size());
        _exit(0);
    }
    close(pipeEnds[1]);
    std::string said;
    char buffer[4096];
    ssize_t size;
    while ((size = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        said.append(buffer, static_cast<std::size_t>(size));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFSIGNALED(status))
        said += "(the child ended by signal " + std::to_string(WTERMSIG(status)) + ")";
    else if (WEXITSTATUS(status) != 0)
        said += "(the child exited with " + std::to_string(WEXITSTATUS(status)) + ")";
    return said;
}

void BecomeNobody() {
    BecomeUser(kNobody);
}

void BecomeUser(uid_t user) {
    if (setgroups(0, nullptr) != 0 || setgid(user) != 0 || setuid(user) != 0)
        throw std::runtime_error("cannot become user " + std::to_string(user));
}

void DropCapability(int capability) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    if (syscall(SYS_capget, &header, data) != 0)
        throw std::runtime_error("cannot read the capabilities");
    data[CAP_TO_INDEX(capability)].effective &= ~CAP_TO_MASK(capability);
    data[CAP_TO_INDEX(capability)].permitted &= ~CAP_TO_MASK(capability);
    data[CAP_TO_INDEX(capability)].inheritable &= ~CAP_TO_MASK(capability);
    if (syscall(SYS_capset, &header, data) != 0)
        throw std::runtime_error("cannot drop a capability");
}

std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string ShellOutput(const std::string& command, int& status) {
    std::string output;
    FILE* const pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        throw std::runtime_error("cannot run " + command);
    char buffer[4096];
    std::size_t size;
    while ((size = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, size);
    status = pclose(pipe);
    return output;
}

namespace {

void WriteProcFile(const std::string& path, const std::string& text) {
    std::ofstream file(path);
    file << text;
    file.close();
    if (!file)
        throw std::runtime_error("cannot write " + path);
}

}  // namespace

bool RunsAsRoot() {
    if (geteuid() == 0)
        return true;
    const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = std::string(test.test_suite_name()) + "." + test.name();
    int status = 0;
    const std::string sudo = ShellOutput("sudo -n true", status);
    if (status != 0) {
        ADD_FAILURE() << name << " needs root: run the tests as root, or as a user who may "
                      << "use sudo without a password (`sudo -n true` said: " << sudo << ")";
        return false;
    }
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string output = ShellOutput(
        "sudo -n " + ShellQuoted(self) + " " + ShellQuoted("--gtest_filter=" + name), status);
    // A filter that matched nothing would pass as well.
    if (status != 0 || output.find("[  PASSED  ] 1 test.") == std::string::npos)
        ADD_FAILURE() << name << " run as root through sudo -n failed:\n" << output;
    return false;
}

void TakeOwnMounts() {
    const uid_t user = geteuid();
    const gid_t group = getegid();
    if (user != 0) {
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            throw std::runtime_error("cannot make a user namespace");
        WriteProcFile("/proc/self/setgroups", "deny");
        WriteProcFile("/proc/self/uid_map", "0 " + std::to_string(user) + " 1");
        WriteProcFile("/proc/self/gid_map", "0 " + std::to_string(group) + " 1");
    } else if (unshare(CLONE_NEWNS) != 0) {
        throw std::runtime_error("cannot make a mount namespace");
    }
    if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        throw std::runtime_error("cannot make the mounts private");
}

void BindOnItself(const std::filesystem::path& file) {
    TakeOwnMounts();
    if (mount(file.c_str(), file.c_str(), nullptr, MS_BIND, nullptr) != 0)
        throw std::runtime_error("cannot bind-mount " + file.string());
}

const char* NameOf(FileSystemKind kind) {
    switch (kind) {
        case FileSystemKind::Tmpfs:
            return "tmpfs";
        case FileSystemKind::Ext2:
            return "ext2";
        case FileSystemKind::Ext4:
            return "ext4";
        case FileSystemKind::Btrfs:
            return "btrfs";
        case FileSystemKind::Xfs:
            return "xfs";
        case FileSystemKind::Vfat:
            return "vfat";
        case FileSystemKind::Exfat:
            return "exfat";
    }
    return "";
}

namespace {

bool KernelHas(const std::string& fileSystem) {
    std::ifstream known("/proc/filesystems");
    for (std::string line; std::getline(known, line);) {
        if (line.substr(line.find('\t') + 1) == fileSystem)
            return true;
    }
    return false;
}

bool HasProgram(const std::string& program) {
    return std::system(
               ("PATH=$PATH:/usr/sbin:/sbin command -v " + program + " >/dev/null").c_str()) == 0;
}

// The program that makes the kind's image and the one that mounts it through
// FUSE (none for the kernel's own).
const char* MakerOf(FileSystemKind kind) {
    switch (kind) {
        case FileSystemKind::Tmpfs:
            return "";
        case FileSystemKind::Ext2:
            return "mkfs.ext2";
        case FileSystemKind::Ext4:
            return "mkfs.ext4";
        case FileSystemKind::Btrfs:
            return "mkfs.btrfs";
        case FileSystemKind::Xfs:
            return "mkfs.xfs";
        case FileSystemKind::Vfat:
            return "mkfs.vfat";
        case FileSystemKind::Exfat:
            return "mkfs.exfat";
    }
    return "";
}

const char* FuseMounterOf(FileSystemKind kind) {
    return kind == FileSystemKind::Vfat    ? "fusefat"
           : kind == FileSystemKind::Exfat ? "mount.exfat-fuse"
                                           : "";
}

void Run(const std::string& command) {
    int status = 0;
    const std::string said = ShellOutput("PATH=$PATH:/usr/sbin:/sbin; " + command, status);
    if (status != 0)
        throw std::runtime_error(command + " failed: " + said);
}

}  // namespace

std::string WhyNoFileSystem(FileSystemKind kind) {
    const std::string fuse = FuseMounterOf(kind);
    if (fuse.empty() && !KernelHas(NameOf(kind)))
        return std::string("the kernel has no ") + NameOf(kind);
    if (!fuse.empty() && (access("/dev/fuse", R_OK | W_OK) != 0 || !KernelHas("fuse")))
        return "the machine has no FUSE";
    for (const std::string& program : {std::string(MakerOf(kind)), fuse}) {
        if (!program.empty() && !HasProgram(program))
            return "no " + program + " (tools/test-packages names its package)";
    }
    return {};
}

SmallDisk::SmallDisk(const std::string& size, FileSystemKind kind) : kind_(kind) {
    const std::string folder = ShellQuoted(folder_.Path().string());
    const std::string image = ShellQuoted((image_ / "image").string());
    if (kind == FileSystemKind::Tmpfs) {
        if (mount("tampel-test", folder_.Path().c_str(), "tmpfs", 0, ("size=" + size).c_str()) != 0)
            throw std::runtime_error("cannot mount a tmpfs");
        return;
    }
    Run("truncate -s " + size + " " + image);
    // xfs makes file systems under 300 MB only for its own tests.
    const std::string options = kind == FileSystemKind::Btrfs ? "-q --mixed "
                                : kind == FileSystemKind::Xfs ? "-q -f "
                                : kind == FileSystemKind::Vfat || kind == FileSystemKind::Exfat
                                    ? ""
                                    : "-q -F ";
    Run("TEST_DIR=1 TEST_DEV=1 QA_CHECK_FS=1 " + std::string(MakerOf(kind)) + " " + options +
        image + " >/dev/null");
    if (kind == FileSystemKind::Vfat) {
        Run("fusefat -o rw+ " + image + " " + folder + " >/dev/null");
    } else if (kind == FileSystemKind::Exfat) {
        // exfat-fuse takes block devices only; every user may write there.
        const std::string device = ShellQuoted((image_ / "device").string());
        Run("losetup -f --show " + image + " >" + device);
        Run("mount.exfat-fuse -o umask=0 $(cat " + device + ") " + folder + " >/dev/null");
    } else {
        Run("mount -o loop " + image + " " + folder);
    }
}

SmallDisk::~SmallDisk() {
    umount2(folder_.Path().c_str(), MNT_DETACH);
    if (kind_ == FileSystemKind::Exfat) {
        const std::string device = ShellQuoted((image_ / "device").string());
        [[maybe_unused]] const int ignored =
            std::system(("losetup -d $(cat " + device + ") 2>/dev/null").c_str());
    }
}

KernelSetting::KernelSetting(const std::string& name, const std::string& value)
    : path_("/proc/sys/" + name) {
    std::ifstream(path_) >> before_;
    WriteProcFile(path_, value);
}

KernelSetting::~KernelSetting() {
    try {
        WriteProcFile(path_, before_);
    } catch (const std::runtime_error&) {
    }
}

AttributeFlag::AttributeFlag(const std::filesystem::path& path, char flag)
    : path_(path), flag_(flag) {
    Run("chattr +" + std::string(1, flag) + " " + ShellQuoted(path.string()));
}

AttributeFlag::~AttributeFlag() {
    [[maybe_unused]] const int ignored = std::system(
        ("chattr -" + std::string(1, flag_) + " " + ShellQuoted(path_.string())).c_str());
}

void SetLimit(int resource, rlim_t value) {
    rlimit limit{};
    getrlimit(resource, &limit);
    limit.rlim_cur = value;
    if (setrlimit(resource, &limit) != 0)
        throw std::runtime_error("cannot set a limit");
}

rlim_t AddressSpaceInUse() {
    unsigned long pages = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%lu", &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    return rlim_t{pages} * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
}

int LowestFreeDescriptor() {
    int fd = 0;
    while (fcntl(fd, F_GETFD) != -1)
        ++fd;
    return fd;
}

FolderWithoutUnnamedFiles::FolderWithoutUnnamedFiles() {
    const std::string mount =
        "bindfs '" + source_.Path().string() + "' '" + mounted_.Path().string() + "'";
    if (std::system(mount.c_str()) != 0)
        throw std::runtime_error("bindfs failed");
}

FolderWithoutUnnamedFiles::~FolderWithoutUnnamedFiles() {
    const std::string unmount = "umount '" + mounted_.Path().string() + "'";
    [[maybe_unused]] const int ignored = std::system(unmount.c_str());
}

}  // namespace tampel::test
