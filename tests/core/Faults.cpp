// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "Faults.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <stdexcept>

namespace tampel::test {

// Puts a test into conditions that an ordinary run does not meet: another user, a missing
// capability, private mounts, a small disk of a chosen file system, a changed kernel setting or a
// low limit. Changes to the process itself, as by BecomeUser, DropCapability or TakeOwnMounts, are
// not undone here; InChild confines them to a forked child, which sends its text back through a
// pipe. Changes to the machine belong to objects whose destructors undo them. RunsAsRoot repeats
// the current test through sudo when the process is not root.
std::string InChild(const std::function<std::string()>& body) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        throw std::runtime_error("no pipe");
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        alarm(kHangGuardSeconds);  // a save that blocks fails the test instead of hanging it
        std::string said;
        try {
            said = body();
        } catch (const std::exception& failure) {
            // An exception cannot cross into the parent process, so it travels as text that no
            // test expects.
            said = std::string("unexpected: ") + failure.what();
        }
        [[maybe_unused]] const ssize_t ignored = write(pipeEnds[1], said.data(), said.size());
        // Leaves without running destructors or exit handlers and without flushing the stdio
        // buffers copied from the parent, so the test program does not finish a second time in the
        // child.
        _exit(0);
    }
    // The read below sees the end only when no write end is open, so the parent must give up its
    // own or wait forever.
    close(pipeEnds[1]);
    std::string said;
    char buffer[4096];
    ssize_t size;
    // Drained before waitpid: a child with more text than the pipe holds would block in write
    // while the parent waited for its exit.
    while ((size = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        said.append(buffer, static_cast<std::size_t>(size));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // A child stopped by the alarm shows up as signal 14, SIGALRM, after whatever it had sent.
    if (WIFSIGNALED(status))
        said += "(the child ended by signal " + std::to_string(WTERMSIG(status)) + ")";
    else if (WEXITSTATUS(status) != 0)
        said += "(the child exited with " + std::to_string(WEXITSTATUS(status)) + ")";
    return said;
}

void BecomeNobody() {
    BecomeUser(kNobody);
}

// The number serves as the group as well as the user.
void BecomeUser(uid_t user) {
    // The order matters: setuid comes last because it gives up the privilege that the other two
    // calls need.
    if (setgroups(0, nullptr) != 0 || setgid(user) != 0 || setuid(user) != 0)
        throw std::runtime_error("cannot become user " + std::to_string(user));
}

// Reads the current sets, clears one bit in each and writes them back, so the other capabilities
// stay. Each set spans two 32-bit words: capability 33 is bit 1 of the second word.
void DropCapability(int capability) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    if (syscall(SYS_capget, &header, data) != 0)
        throw std::runtime_error("cannot read the capabilities");
    data[CAP_TO_INDEX(capability)].effective &= ~CAP_TO_MASK(capability);
    // Cleared here too, since a capability that is still permitted could be made effective again.
    data[CAP_TO_INDEX(capability)].permitted &= ~CAP_TO_MASK(capability);
    data[CAP_TO_INDEX(capability)].inheritable &= ~CAP_TO_MASK(capability);
    if (syscall(SYS_capset, &header, data) != 0)
        throw std::runtime_error("cannot drop a capability");
}

// Wraps the text in single quotes, where the shell leaves everything as it is. A quote inside
// closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Error output is merged into the result. The status is the raw one from pclose, not an exit code,
// so callers compare it with 0 only.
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
    // The stream buffers the text, so a refusal by the kernel may show only when closing flushes
    // it. The check must therefore come after.
    file.close();
    if (!file)
        throw std::runtime_error("cannot write " + path);
}

}  // namespace

// True tells the caller to go on with the test here. False means that the test has already run as
// root in another process, or could not, and that a failure was recorded if it did not pass; the
// caller should then just return.
bool RunsAsRoot() {
    if (geteuid() == 0)
        return true;
    // There is a current test only while one runs, so this must be called from inside a test.
    const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = std::string(test.test_suite_name()) + "." + test.name();
    int status = 0;
    // With -n, sudo fails at once where it would otherwise ask for a password and wait.
    const std::string sudo = ShellOutput("sudo -n true", status);
    if (status != 0) {
        ADD_FAILURE() << name << " needs root: run the tests as root, or as a user who may "
                      << "use sudo without a password (`sudo -n true` said: " << sudo << ")";
        return false;
    }
    // Resolved in this process, because in the shell or under sudo the same link would name
    // another program.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string output = ShellOutput(
        "sudo -n " + ShellQuoted(self) + " " + ShellQuoted("--gtest_filter=" + name), status);
    // A filter that matched nothing would pass as well.
    if (status != 0 || output.find("[  PASSED  ] 1 test.") == std::string::npos)
        ADD_FAILURE() << name << " run as root through sudo -n failed:\n" << output;
    return false;
}

void TakeOwnMounts() {
    // Read before unshare: in a new user namespace without a mapping, the process no longer sees
    // its own numbers.
    const uid_t user = geteuid();
    const gid_t group = getegid();
    if (user != 0) {
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            throw std::runtime_error("cannot make a user namespace");
        // Without this, the kernel does not let an unprivileged process write its group map.
        WriteProcFile("/proc/self/setgroups", "deny");
        // The line reads inside, outside, count: "0 1000 1" makes user 1000 appear as root in the
        // namespace, and maps nobody else.
        WriteProcFile("/proc/self/uid_map", "0 " + std::to_string(user) + " 1");
        WriteProcFile("/proc/self/gid_map", "0 " + std::to_string(group) + " 1");
    } else if (unshare(CLONE_NEWNS) != 0) {
        throw std::runtime_error("cannot make a mount namespace");
    }
    // A copied mount may still share its events with the original. Making the whole tree private
    // keeps later mounts out of the rest of the machine.
    if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        throw std::runtime_error("cannot make the mounts private");
}

// Being a mount point, the file can then be opened as before, but renaming or removing it fails
// with EBUSY.
void BindOnItself(const std::filesystem::path& file) {
    TakeOwnMounts();
    if (mount(file.c_str(), file.c_str(), nullptr, MS_BIND, nullptr) != 0)
        throw std::runtime_error("cannot bind-mount " + file.string());
}

// The names are spelled as in /proc/filesystems, since WhyNoFileSystem looks them up there.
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
        // A line is "nodev", a tab and the name, or just a tab and the name, so the name is what
        // follows the tab.
        if (line.substr(line.find('\t') + 1) == fileSystem)
            return true;
    }
    return false;
}

// The sbin folders are added because an ordinary user's PATH may lack them, and the mkfs programs
// often live there.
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

// An empty result means that nothing was found missing; otherwise it is the reason a test can give
// for skipping. Kinds mounted through FUSE need its device and kernel support, the others their
// own entry in the kernel's list.
std::string WhyNoFileSystem(FileSystemKind kind) {
    const std::string fuse = FuseMounterOf(kind);
    if (fuse.empty() && !KernelHas(NameOf(kind)))
        return std::string("the kernel has no ") + NameOf(kind);
    if (!fuse.empty() && (access("/dev/fuse", R_OK | W_OK) != 0 || !KernelHas("fuse")))
        return "the machine has no FUSE";
    // Tmpfs names neither program and the kernel's own kinds name no mounter, so empty names are
    // passed over.
    for (const std::string& program : {std::string(MakerOf(kind)), fuse}) {
        if (!program.empty() && !HasProgram(program))
            return "no " + program + " (tools/test-packages names its package)";
    }
    return {};
}

// The image lies in a folder of its own, because the mount hides whatever is in the folder it
// covers. Tmpfs needs no image and is finished after one mount.
SmallDisk::SmallDisk(const std::string& size, FileSystemKind kind) : kind_(kind) {
    const std::string folder = ShellQuoted(folder_.Path().string());
    const std::string image = ShellQuoted((image_ / "image").string());
    if (kind == FileSystemKind::Tmpfs) {
        if (mount("tampel-test", folder_.Path().c_str(), "tmpfs", 0, ("size=" + size).c_str()) != 0)
            throw std::runtime_error("cannot mount a tmpfs");
        return;
    }
    // Makes a sparse file, so its size sets the size of the disk without filling that much space
    // first.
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
        // The device that losetup picks is written to a file, from which the mount and later the
        // destructor read it.
        Run("losetup -f --show " + image + " >" + device);
        Run("mount.exfat-fuse -o umask=0 $(cat " + device + ") " + folder + " >/dev/null");
    } else {
        // The loop device that mount sets up itself is released by the unmount, so only exFAT
        // needs a separate detach.
        Run("mount -o loop " + image + " " + folder);
    }
}

SmallDisk::~SmallDisk() {
    // Detaches the mount at once even if a file on it is still open. It goes before the loop
    // device, and before the folders, which are destroyed after this body.
    umount2(folder_.Path().c_str(), MNT_DETACH);
    if (kind_ == FileSystemKind::Exfat) {
        const std::string device = ShellQuoted((image_ / "device").string());
        [[maybe_unused]] const int ignored =
            std::system(("losetup -d $(cat " + device + ") 2>/dev/null").c_str());
    }
}

namespace {

// The locks of the kernel's settings: files in a folder that root alone may
// write, so that no other user can plant or hold one.
constexpr const char* kSettingLocks = "/run/tampel-test-kernel-settings";

// Gives the first line without its line break; a file with no line at all counts as unreadable.
std::string ProcValue(const std::string& path) {
    std::ifstream file(path);
    std::string value;
    if (!std::getline(file, value))
        throw std::runtime_error("cannot read " + path);
    return value;
}

// The lock of one setting, held (flock) once this returns.
int LockOf(const std::string& name) {
    if (mkdir(kSettingLocks, 0700) != 0 && errno != EEXIST)
        throw std::runtime_error(std::string("cannot make ") + kSettingLocks);
    // The check and the later openat use this one descriptor, so they concern the same folder even
    // if the path is changed in between. A symbolic link is refused.
    const int folder = open(kSettingLocks, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st {};
    // The mask 022 covers the write bits of the group and of others.
    if (folder < 0 || fstat(folder, &st) != 0 || st.st_uid != 0 || (st.st_mode & 022) != 0) {
        if (folder >= 0)
            close(folder);
        throw std::runtime_error(std::string(kSettingLocks) + " is not root's alone");
    }
    std::string file = name;
    // Keeps the locks in one flat folder: fs/file-max is locked through the file fs.file-max.
    std::replace(file.begin(), file.end(), '/', '.');
    const int lock = openat(folder, file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    close(folder);
    if (lock < 0)
        throw std::runtime_error("cannot open the lock of " + name);
    // A signal may interrupt the wait, which is then simply resumed.
    while (flock(lock, LOCK_EX) != 0) {
        if (errno != EINTR) {
            close(lock);
            throw std::runtime_error("cannot lock " + name);
        }
    }
    return lock;
}

// What a lock's file says while its setting is held: the boot it was
// written in, then the machine's own value.
std::string Record(const std::string& boot, const std::string& value) {
    return boot + "\n" + value + "\n";
}

// The machine's own value of the setting whose lock is held: the one its
// file records when a holder in this boot did not set it back, else the
// value now, which the file then records.
std::string MachinesValue(int lock, const std::string& path) {
    // The identifier changes with every boot, so a record left from before a restart no longer
    // matches and is ignored.
    const std::string boot = ProcValue("/proc/sys/kernel/random/boot_id");
    char text[512];
    const ssize_t size = pread(lock, text, sizeof text, 0);
    // A failed read counts as an empty file, that is, as no record.
    const std::string recorded(text, static_cast<std::size_t>(std::max<ssize_t>(size, 0)));
    // The closing line break shows that the record is complete. With boot B and value 1 the record
    // "B\n1\n" has 4 characters, and one character from position 2 is the value.
    if (recorded.starts_with(boot + "\n") && recorded.ends_with("\n"))
        return recorded.substr(boot.size() + 1, recorded.size() - boot.size() - 2);
    const std::string value = ProcValue(path);
    const std::string record = Record(boot, value);
    if (ftruncate(lock, 0) != 0 ||
        pwrite(lock, record.data(), record.size(), 0) != static_cast<ssize_t>(record.size()))
        throw std::runtime_error("cannot record the value of " + path);
    return value;
}

}  // namespace

KernelSettings::KernelSettings(
    std::initializer_list<std::pair<const std::string, std::string>> values) {
    // The names' order is the one order every holder takes its locks in.
    for (const auto& [name, value] : std::map<std::string, std::string>(values)) {
        const std::string path = "/proc/sys/" + name;
        // Listed before its value is known, so that SetBack releases the lock if the next step
        // fails. An empty machines field tells it to leave the setting alone.
        held_.push_back({path, LockOf(name), ""});
        try {
            held_.back().machines = MachinesValue(held_.back().lock, path);
            // Written only after the machine's value is on record, so if this process dies, the
            // next holder still finds the old value.
            WriteProcFile(path, value);
        } catch (...) {
            // No destructor runs for a constructor that throws, so the settings taken so far are
            // set back here.
            SetBack();
            throw;
        }
    }
}

KernelSettings::~KernelSettings() {
    SetBack();
}

void KernelSettings::SetBack() {
    for (auto held = held_.rbegin(); held != held_.rend(); ++held) {
        // If writing the old value fails, the record is not emptied, and the next holder in this
        // boot takes the machine's value from it. The lock is released either way.
        try {
            if (!held->machines.empty())
                WriteProcFile(held->path, held->machines);
            // Set back: the next holder finds nothing recorded.
            [[maybe_unused]] const int ignored = ftruncate(held->lock, 0);
        } catch (const std::runtime_error&) {
        }
        // Unlocked here, though a child forked meanwhile may hold the file.
        flock(held->lock, LOCK_UN);
        close(held->lock);
    }
    held_.clear();
}

AttributeFlag::AttributeFlag(const std::filesystem::path& path, char flag)
    : path_(path), flag_(flag) {
    Run("chattr +" + std::string(1, flag) + " " + ShellQuoted(path.string()));
}

AttributeFlag::~AttributeFlag() {
    [[maybe_unused]] const int ignored = std::system(
        ("chattr -" + std::string(1, flag_) + " " + ShellQuoted(path_.string())).c_str());
}

// Changes the soft limit only. The hard one is read first and passed back as it was, so a value
// above it is refused and throws.
void SetLimit(int resource, rlim_t value) {
    rlimit limit{};
    getrlimit(resource, &limit);
    limit.rlim_cur = value;
    if (setrlimit(resource, &limit) != 0)
        throw std::runtime_error("cannot set a limit");
}

// The first number in statm is the total size in pages: 1,000 pages of 4,096 bytes give 4,096,000.
// The result is 0 if the file cannot be read.
rlim_t AddressSpaceInUse() {
    unsigned long pages = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%lu", &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    return rlim_t{pages} * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
}

void FreeDescriptorsForSanitizers() {
    // New descriptors must now be numbered below 256; those already open stay open.
    SetLimit(RLIMIT_NOFILE, 256);
}

// Counts up to the first number that fcntl does not know as open, which is the one the next open
// takes: 3 when only 0, 1 and 2 are in use.
int LowestFreeDescriptor() {
    int fd = 0;
    while (fcntl(fd, F_GETFD) != -1)
        ++fd;
    return fd;
}

// Shows one temporary folder at the place of another through FUSE, so a file written under
// mounted_ is stored in source_.
FolderWithoutUnnamedFiles::FolderWithoutUnnamedFiles() {
    const std::string mount =
        "bindfs '" + source_.Path().string() + "' '" + mounted_.Path().string() + "'";
    if (std::system(mount.c_str()) != 0)
        throw std::runtime_error("bindfs failed");
}

// The unmount comes first, since both folders are destroyed only after this body.
FolderWithoutUnnamedFiles::~FolderWithoutUnnamedFiles() {
    const std::string unmount = "umount '" + mounted_.Path().string() + "'";
    [[maybe_unused]] const int ignored = std::system(unmount.c_str());
}

}  // namespace tampel::test
