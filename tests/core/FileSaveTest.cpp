// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// Drives the one save routine through the faults that happen to real saves:
// limits, an unprivileged user, links, special files, a full or failing disk,
// signals and kills, a path changed under the save.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/capability.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "Failure.h"
#include "Faults.h"
#include "FileSave.h"
#include "SaveOutcome.h"
#include "SaveSeamsForTests.h"
#include "TestFiles.h"

namespace tampel {
namespace {

namespace fs = std::filesystem;
using test::Listing;
using test::ReadBytes;
using test::WriteBytes;

constexpr const char* kOld = "the old report";
constexpr const char* kNew = "RX->1000     TX->1490\r\n";

// MountedOn: the file "source" of the scene is bind-mounted on the target;
// MountedOnItself: the target is bind-mounted on itself; NoOwnerOverride:
// root that may not act as the owner of others' files (no CAP_FOWNER);
// NoProc: no /proc mounted.
enum class Fault {
    None,
    NoProc,
    Nobody,
    NoOwnerOverride,
    FileSizeLimit,
    NoFreeDescriptor,
    DiskFails,
    MountedOn,
    MountedOnItself
};

// Where a case saves: a fresh folder, on a file system with or without
// unnamed files.
struct Scene {
    fs::path folder;
    int fifoReader = -1;
    fs::path operator/(const std::string& name) const { return folder / name; }
};

mode_t ModeOf(const fs::path& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

void Own(const fs::path& path, uid_t owner) {
    ASSERT_EQ(lchown(path.c_str(), owner, owner), 0) << path;
}

struct SaveCase {
    std::string name;
    bool withoutUnnamedFiles;
    // Makes the scene and returns the path to save to.
    std::function<fs::path(Scene&)> arrange;
    Fault fault;
    // What the save throws; empty when it succeeds.
    std::string failure;
    std::function<void(const Scene&)> check;
    // The scene needs another owner than the test's user.
    bool needsRoot = false;
};

// Takes on the fault in the calling (child) process.
void TakeOn(Fault fault, const fs::path& path) {
    if (fault == Fault::MountedOn || fault == Fault::MountedOnItself) {
        test::TakeOwnMounts();
        const fs::path source = fault == Fault::MountedOn ? path.parent_path() / "source" : path;
        if (mount(source.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) != 0)
            throw std::runtime_error("cannot bind-mount");
    }
    if (fault == Fault::NoProc) {
        test::TakeOwnMounts();
        if (umount2("/proc", MNT_DETACH) != 0)
            throw std::runtime_error("cannot unmount /proc");
    }
    if (fault == Fault::Nobody)
        test::BecomeNobody();
    if (fault == Fault::NoOwnerOverride)
        test::DropCapability(CAP_FOWNER);
    if (fault == Fault::FileSizeLimit)
        test::SetLimit(RLIMIT_FSIZE, 8);
    if (fault == Fault::NoFreeDescriptor)
        test::SetLimit(RLIMIT_NOFILE, static_cast<rlim_t>(test::LowestFreeDescriptor()));
    if (fault == Fault::DiskFails)
        test::syncFile = [](int) {
            errno = EIO;
            return -1;
        };
    TreatFileSizeLimitAsWriteError();
}

// Saves bytes in a child process with the fault; returns the failure's
// message, empty when the save succeeded.
std::string SaveInChild(const fs::path& path, Fault fault, std::string_view bytes = kNew) {
    return test::InChild([&] {
        umask(027);
        TakeOn(fault, path);
        try {
            SaveFile(path.string(), bytes, "NAME");
        } catch (const Failure& failure) {
            test::FreeDescriptorsForSanitizers();
            return std::string(failure.what());
        }
        return std::string();
    });
}

fs::path ExistingReport(Scene& scene, mode_t mode) {
    WriteBytes(scene / "report", kOld);
    chmod((scene / "report").c_str(), mode);
    return scene / "report";
}

// A report of nobody's in a folder of nobody's, with the mode set last, as a
// change of owner clears the set-ID bits.
fs::path OwnReport(Scene& scene, mode_t mode) {
    Own(scene.folder, test::kNobody);
    WriteBytes(scene / "report", kOld);
    Own(scene / "report", test::kNobody);
    chmod((scene / "report").c_str(), mode);
    return scene / "report";
}

// The old report is there as it was, and nothing else.
void OldReportKept(const Scene& scene) {
    EXPECT_EQ(ReadBytes(scene / "report"), kOld);
    EXPECT_EQ(Listing(scene.folder), "report");
}

void NewReportAlone(const Scene& scene) {
    EXPECT_EQ(ReadBytes(scene / "report"), kNew);
    EXPECT_EQ(Listing(scene.folder), "report");
}

std::function<void(const Scene&)> NewReportWithMode(mode_t mode) {
    return [mode](const Scene& scene) {
        NewReportAlone(scene);
        EXPECT_EQ(ModeOf(scene / "report") & 07777, mode);
    };
}

// The first of links that lead one to the next, the last to the report.
fs::path LinkChainToReport(Scene& scene, int links) {
    ExistingReport(scene, 0640);
    std::string next = "report";
    for (int k = links; k >= 1; --k) {
        const std::string link = "link" + std::to_string(k);
        fs::create_symlink(next, scene / link);
        next = link;
    }
    return scene / next;
}

// A file of root's that someone else saved.
void NewReportOfRootWithMode0666(const Scene& scene) {
    NewReportWithMode(0666)(scene);
    struct stat st;
    ASSERT_EQ(stat((scene / "report").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 0u);
    EXPECT_EQ(st.st_gid, 0u);
}

const std::string kCannotCreate = "Cannot create file NAME";
const std::string kWriteError = "Stream write error";

const SaveCase kCases[] = {
    {"NewFileGetsTheModeOfCreation", false, [](Scene& s) { return s / "report"; }, Fault::None, "",
     NewReportWithMode(0640)},
    {"Mode0600IsKept", false, [](Scene& s) { return ExistingReport(s, 0600); }, Fault::None, "",
     NewReportWithMode(0600)},
    {"Mode0640IsKept", false, [](Scene& s) { return ExistingReport(s, 0640); }, Fault::None, "",
     NewReportWithMode(0640)},
    {"Mode0666IsKept", false, [](Scene& s) { return ExistingReport(s, 0666); }, Fault::None, "",
     NewReportWithMode(0666)},
    {"OwnerIsKept", false,
     [](Scene& s) {
         ExistingReport(s, 0644);
         Own(s / "report", test::kNobody);
         return s / "report";
     },
     Fault::None, "",
     [](const Scene& s) {
         NewReportWithMode(0644)(s);
         struct stat st;
         ASSERT_EQ(stat((s / "report").c_str(), &st), 0);
         EXPECT_EQ(st.st_uid, test::kNobody);
         EXPECT_EQ(st.st_gid, test::kNobody);
     },
     true},
    {"LongestNameSaves", false, [](Scene& s) { return s / std::string(250, 'r'); }, Fault::None, "",
     [](const Scene& s) {
         EXPECT_EQ(ReadBytes(s / std::string(250, 'r')), kNew);
         EXPECT_EQ(Listing(s.folder), std::string(250, 'r'));
     }},
    {"LinkStaysALink", false,
     [](Scene& s) {
         ExistingReport(s, 0640);
         fs::create_symlink("report", s / "link");
         return s / "link";
     },
     Fault::None, "",
     [](const Scene& s) {
         EXPECT_TRUE(fs::is_symlink(s / "link"));
         EXPECT_EQ(ReadBytes(s / "report"), kNew);
         EXPECT_EQ(ModeOf(s / "report") & 07777, 0640u);
         EXPECT_EQ(Listing(s.folder), "link report");
     }},
    {"DanglingLinkCreatesItsFile", false,
     [](Scene& s) {
         fs::create_directory(s / "sub");
         fs::create_symlink("sub/report", s / "link");
         return s / "link";
     },
     Fault::None, "",
     [](const Scene& s) {
         EXPECT_TRUE(fs::is_symlink(s / "link"));
         EXPECT_EQ(ReadBytes(s / "sub/report"), kNew);
         EXPECT_EQ(Listing(s / "sub"), "report");
     }},
    {"FifoIsWrittenNotReplaced", false,
     [](Scene& s) {
         mkfifo((s / "fifo").c_str(), 0600);
         s.fifoReader = open((s / "fifo").c_str(), O_RDONLY | O_NONBLOCK);
         return s / "fifo";
     },
     Fault::None, "",
     [](const Scene& s) {
         EXPECT_TRUE(S_ISFIFO(ModeOf(s / "fifo")));
         char got[64] = {};
         EXPECT_EQ(read(s.fifoReader, got, sizeof got), static_cast<ssize_t>(strlen(kNew)));
         EXPECT_STREQ(got, kNew);
         EXPECT_EQ(Listing(s.folder), "fifo");
     }},
    {"FifoWithoutReaderFailsAtOnce", false,
     [](Scene& s) {
         mkfifo((s / "fifo").c_str(), 0600);
         return s / "fifo";
     },
     Fault::None, kCannotCreate,
     [](const Scene& s) {
         EXPECT_TRUE(S_ISFIFO(ModeOf(s / "fifo")));
         EXPECT_EQ(Listing(s.folder), "fifo");
     }},
    {"DeviceIsWrittenNotReplaced", false, [](Scene&) { return fs::path("/dev/null"); }, Fault::None,
     "", [](const Scene&) { EXPECT_TRUE(S_ISCHR(ModeOf("/dev/null"))); }},
    {"FolderIsNoFile", false,
     [](Scene& s) {
         fs::create_directory(s / "report");
         return s / "report";
     },
     Fault::None, kCannotCreate,
     [](const Scene& s) { EXPECT_TRUE(fs::is_directory(s / "report")); }},
    {"MissingFolder", false, [](Scene& s) { return s / "missing/report"; }, Fault::None,
     kCannotCreate, [](const Scene& s) { EXPECT_EQ(Listing(s.folder), ""); }},
    {"ReadOnlyFileIsRefused", false,
     [](Scene& s) {
         Own(s.folder, test::kNobody);
         ExistingReport(s, 0444);
         Own(s / "report", test::kNobody);
         return s / "report";
     },
     Fault::Nobody, kCannotCreate, OldReportKept},
    {"SomeoneElsesFileIsRefused", false,
     [](Scene& s) {
         Own(s.folder, test::kNobody);
         return ExistingReport(s, 0644);
     },
     Fault::Nobody, kCannotCreate, OldReportKept},
    {"ReadOnlyFolderWritesTheFileInPlace", false,
     [](Scene& s) {
         ExistingReport(s, 0640);
         Own(s / "report", test::kNobody);
         chmod(s.folder.c_str(), 0755);
         return s / "report";
     },
     Fault::Nobody, "", NewReportWithMode(0640)},
    {"ReadOnlyFolderTakesNoNewFile", false,
     [](Scene& s) {
         chmod(s.folder.c_str(), 0755);
         return s / "report";
     },
     Fault::Nobody, kCannotCreate, [](const Scene& s) { EXPECT_EQ(Listing(s.folder), ""); }},
    {"FileSizeLimit", false, [](Scene& s) { return ExistingReport(s, 0644); }, Fault::FileSizeLimit,
     kWriteError, OldReportKept},
    {"NoFreeDescriptor", false, [](Scene& s) { return ExistingReport(s, 0644); },
     Fault::NoFreeDescriptor, kCannotCreate, OldReportKept},
    {"DiskFailsToSync", false, [](Scene& s) { return ExistingReport(s, 0644); }, Fault::DiskFails,
     kWriteError, OldReportKept},
    {"AnotherUsersFileKeepsItsOwner", false,
     [](Scene& s) {
         Own(s.folder, test::kNobody);
         return ExistingReport(s, 0666);
     },
     Fault::Nobody, "", NewReportOfRootWithMode0666},
    // In the sticky folders here the file is the folder owner's, which the
    // kernel's protection of sticky folders (fs.protected_regular) lets
    // others open at any setting.
    {"StickyFolderOfAnotherUserWritesInPlace", false,
     [](Scene& s) {
         chmod(s.folder.c_str(), 01777);
         return ExistingReport(s, 0666);
     },
     Fault::Nobody, "", NewReportOfRootWithMode0666},
    {"MountPointIsWrittenInPlace", false,
     [](Scene& s) {
         WriteBytes(s / "source", kOld);
         return ExistingReport(s, 0640);
     },
     Fault::MountedOn, "",
     [](const Scene& s) {
         // The mount was the saving process's own: under it the file is
         // untouched, and the mounted file has the bytes.
         EXPECT_EQ(ReadBytes(s / "source"), kNew);
         EXPECT_EQ(ReadBytes(s / "report"), kOld);
         EXPECT_EQ(Listing(s.folder), "report source");
     }},
    {"FortyLinksAreFollowed", false, [](Scene& s) { return LinkChainToReport(s, 40); }, Fault::None,
     "",
     [](const Scene& s) {
         EXPECT_TRUE(fs::is_symlink(s / "link1"));
         EXPECT_EQ(ReadBytes(s / "report"), kNew);
     }},
    {"FortyOneLinksAreRefused", false, [](Scene& s) { return LinkChainToReport(s, 41); },
     Fault::None, kCannotCreate, [](const Scene& s) { EXPECT_EQ(ReadBytes(s / "report"), kOld); }},
    {"StickyFolderThatRefusesTheRenameWritesInPlace", false,
     [](Scene& s) {
         ExistingReport(s, 0644);
         Own(s / "report", test::kNobody);
         Own(s.folder, test::kNobody);
         chmod(s.folder.c_str(), 01777);
         return s / "report";
     },
     Fault::NoOwnerOverride, "",
     [](const Scene& s) {
         NewReportWithMode(0644)(s);
         struct stat st;
         ASSERT_EQ(stat((s / "report").c_str(), &st), 0);
         EXPECT_EQ(st.st_uid, test::kNobody);
     }},
    {"SetUserIdIsKeptForTheOwner", false, [](Scene& s) { return OwnReport(s, 04750); },
     Fault::Nobody, "", NewReportWithMode(04750)},
    {"SetGroupIdIsKeptForTheOwner", false, [](Scene& s) { return OwnReport(s, 02770); },
     Fault::Nobody, "", NewReportWithMode(02770)},
    {"BothSetIdBitsAreKeptForTheOwner", false, [](Scene& s) { return OwnReport(s, 06755); },
     Fault::Nobody, "", NewReportWithMode(06755)},
    // Without /proc the temporary file has a name from the start, and the
    // kernel cannot say where a link led.
    {"WithoutProcSaves", false, [](Scene& s) { return ExistingReport(s, 0640); }, Fault::NoProc, "",
     NewReportWithMode(0640), true},
    {"WithoutProcALinkIsRefused", false,
     [](Scene& s) {
         ExistingReport(s, 0640);
         fs::create_symlink("report", s / "link");
         return s / "link";
     },
     Fault::NoProc, kCannotCreate,
     [](const Scene& s) {
         EXPECT_EQ(ReadBytes(s / "report"), kOld);
         EXPECT_EQ(Listing(s.folder), "link report");
     },
     true},
    {"NamedTemporaryFileSaves", true, [](Scene& s) { return ExistingReport(s, 0600); }, Fault::None,
     "", NewReportWithMode(0600)},
    {"NamedTemporaryFileUnderFileSizeLimit", true, [](Scene& s) { return ExistingReport(s, 0644); },
     Fault::FileSizeLimit, kWriteError, OldReportKept},
    {"NamedTemporaryFileOnAFailingDisk", true, [](Scene& s) { return ExistingReport(s, 0644); },
     Fault::DiskFails, kWriteError, OldReportKept},
};

void PrintTo(const SaveCase& c, std::ostream* out) {
    *out << c.name;
}

class FileSaveTest : public testing::TestWithParam<SaveCase> {};

TEST_P(FileSaveTest, KeepsTheUsersFile) {
    const SaveCase& c = GetParam();
    if ((c.needsRoot || c.fault == Fault::Nobody || c.fault == Fault::NoOwnerOverride ||
         c.withoutUnnamedFiles) &&
        !test::RunsAsRoot())
        return;
    test::TemporaryDirectory plain;
    std::unique_ptr<test::FolderWithoutUnnamedFiles> fuse;
    if (c.withoutUnnamedFiles)
        fuse = std::make_unique<test::FolderWithoutUnnamedFiles>();
    Scene scene{fuse ? fuse->Path() : plain.Path()};
    const fs::path target = c.arrange(scene);
    EXPECT_EQ(SaveInChild(target, c.fault), c.failure);
    c.check(scene);
    if (scene.fifoReader >= 0)
        close(scene.fifoReader);
}

INSTANTIATE_TEST_SUITE_P(Faults, FileSaveTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<SaveCase>& info) {
                             return info.param.name;
                         });

// What the user's own file had beyond its bytes stays, access widened
// nowhere: an ACL entry, its mask and an extended attribute.
TEST(FileSave, KeepsTheACLAndExtendedAttributes) {
    test::TemporaryDirectory folder;
    Scene scene{folder.Path()};
    const fs::path report = ExistingReport(scene, 0640);
    const std::string acl = "setfacl -m user:nobody:rw,mask::r " + test::ShellQuoted(report);
    ASSERT_EQ(std::system(acl.c_str()), 0) << acl;
    ASSERT_EQ(setxattr(report.c_str(), "user.origin", "bench 3", 7, 0), 0) << strerror(errno);
    const auto entries = [&] {
        int status = 0;
        return test::ShellOutput("getfacl --omit-header " + test::ShellQuoted(report), status);
    };
    const std::string before = entries();
    ASSERT_NE(before.find("user:nobody:rw-"), std::string::npos) << before;

    EXPECT_EQ(SaveInChild(report, Fault::None), "");
    EXPECT_EQ(ReadBytes(report), kNew);
    EXPECT_EQ(entries(), before);
    EXPECT_EQ(ModeOf(report) & 07777, 0640u);
    char origin[16] = {};
    EXPECT_EQ(getxattr(report.c_str(), "user.origin", origin, sizeof origin), 7);
    EXPECT_STREQ(origin, "bench 3");
    EXPECT_EQ(Listing(folder.Path()), "report");
}

// Three saves at once over a file that is also reached by a hard link: each
// replaces the file by its own, and none writes into the old one, which the
// link keeps as it was.
TEST(FileSave, WritersAtOnceNeverWriteIntoTheReplacedFile) {
    int wrongRounds = 0;
    for (int round = 0; round < 300; ++round) {
        test::TemporaryDirectory folder;
        WriteBytes(folder / "t", kOld);
        ASSERT_EQ(link((folder / "t").c_str(), (folder / "t.bak").c_str()), 0);
        int start[2];
        ASSERT_EQ(pipe(start), 0);
        pid_t writers[3];
        for (pid_t& writer : writers) {
            writer = fork();
            if (writer == 0) {
                close(start[1]);
                char go;
                [[maybe_unused]] const ssize_t ignored = read(start[0], &go, 1);
                try {
                    SaveFile((folder / "t").string(), kNew, "t");
                } catch (...) {
                    _exit(1);
                }
                _exit(0);
            }
        }
        close(start[0]);
        close(start[1]);  // all start at once
        bool allSaved = true;
        for (const pid_t writer : writers) {
            int status = 0;
            waitpid(writer, &status, 0);
            allSaved = allSaved && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
        if (!allSaved || ReadBytes(folder / "t") != kNew || ReadBytes(folder / "t.bak") != kOld ||
            Listing(folder.Path()) != "t t.bak")
            ++wrongRounds;
    }
    EXPECT_EQ(wrongRounds, 0);
}

// What happens to the file between the save's open and its check of what
// the path names.
struct Meanwhile {
    std::string name;
    std::function<void(const fs::path& folder)> change;
    std::string failure = {};  // empty when the save succeeds
    std::function<void(const fs::path& folder)> check = {};
};

std::function<void()> changeMeanwhile;

void NewBytesInT(const fs::path& folder) {
    EXPECT_EQ(ReadBytes(folder / "t"), kNew);
    EXPECT_EQ(Listing(folder), "t t.bak");
}

// The old file, also named t.bak, is never written into: a save succeeds
// only with its bytes at the path.
TEST(FileSave, APathThatNamesAnotherFileMeanwhileIsLookedUpAgain) {
    const Meanwhile cases[] = {
        {"replaced by a rename",
         [](const fs::path& folder) {
             WriteBytes(folder / "t.new", "another version");
             fs::rename(folder / "t.new", folder / "t");
         },
         "", NewBytesInT},
        {"removed", [](const fs::path& folder) { fs::remove(folder / "t"); }, "", NewBytesInT},
        {"turned into a folder",
         [](const fs::path& folder) {
             fs::remove(folder / "t");
             fs::create_directory(folder / "t");
         },
         "Cannot create file t",
         [](const fs::path& folder) { EXPECT_TRUE(fs::is_directory(folder / "t")); }},
        {"turned into a link",
         [](const fs::path& folder) {
             WriteBytes(folder / "other", "other");
             fs::remove(folder / "t");
             fs::create_symlink("other", folder / "t");
         },
         "",
         [](const fs::path& folder) {
             EXPECT_TRUE(fs::is_symlink(folder / "t"));
             EXPECT_EQ(ReadBytes(folder / "other"), kNew);
         }},
    };
    for (const Meanwhile& c : cases) {
        test::TemporaryDirectory folder;
        WriteBytes(folder / "t", kOld);
        ASSERT_EQ(link((folder / "t").c_str(), (folder / "t.bak").c_str()), 0);
        const std::string failure = test::InChild([&] {
            changeMeanwhile = [&] {
                c.change(folder.Path());
                changeMeanwhile = [] {};
            };
            test::afterSaveOpened = [] { changeMeanwhile(); };
            try {
                SaveFile((folder / "t").string(), kNew, "t");
            } catch (const Failure& failure) {
                return std::string(failure.what());
            }
            return std::string();
        });
        EXPECT_EQ(failure, c.failure) << c.name;
        EXPECT_EQ(ReadBytes(folder / "t.bak"), kOld) << c.name;
        c.check(folder.Path());
    }
}

// A save killed in the middle of a large write leaves the old file as it was
// and nothing beside it.
TEST(FileSave, AKillDuringALargeWriteLeavesTheOldFile) {
    test::TemporaryDirectory folder;
    WriteBytes(folder / "report", kOld);
    int started[2];
    ASSERT_EQ(pipe(started), 0);
    const pid_t child = fork();
    if (child == 0) {
        try {
            FileSave save((folder / "report").string(), "report");
            const std::string block(1 << 20, 'x');
            save.Write(block);
            [[maybe_unused]] const ssize_t told = write(started[1], "w", 1);
            for (int written = 1; written < 256; ++written)
                save.Write(block);
        } catch (...) {
        }
        _exit(1);
    }
    close(started[1]);
    char told = 0;
    ASSERT_EQ(read(started[0], &told, 1), 1);
    close(started[0]);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_EQ(ReadBytes(folder / "report"), kOld);
    EXPECT_EQ(Listing(folder.Path()), "report");
}

// Abandoned saves and saves whose bytes come in pieces.
TEST(FileSave, OnlyACommitReplacesTheFile) {
    test::TemporaryDirectory folder;
    WriteBytes(folder / "report", kOld);
    {
        FileSave save((folder / "report").string(), "report");
        save.Write("RX->");
    }
    EXPECT_EQ(ReadBytes(folder / "report"), kOld);
    EXPECT_EQ(Listing(folder.Path()), "report");

    FileSave save((folder / "report").string(), "report");
    save.Write("RX->1000");
    save.Write("     TX->1490\r\n");
    save.Commit();
    EXPECT_EQ(ReadBytes(folder / "report"), kNew);
    EXPECT_EQ(Listing(folder.Path()), "report");
}

// What an old file's owner or another process does to the path while a save
// writes, in a folder whose files all belong to root.
void RootsFile(const fs::path& path, std::string_view bytes, mode_t mode, gid_t group = 0) {
    WriteBytes(path, bytes);
    ASSERT_EQ(chown(path.c_str(), 0, group), 0) << path;
    ASSERT_EQ(chmod(path.c_str(), mode), 0) << path;
}

// A save that writes over the old file, which keeps what it is.
struct InPlaceScene {
    std::string name;
    Fault fault;
    // Makes the folder and its report, with the old bytes.
    std::function<void(const fs::path& folder, std::string_view old)> arrange;
    // Whether the folder takes the new file's complete copy (false: the
    // folder takes no new file).
    bool keepsACopy = true;
};

void PrintTo(const InPlaceScene& c, std::ostream* out) {
    *out << c.name;
}

// In the sticky folders the file is the folder owner's, which the kernel's
// protection of sticky folders (fs.protected_regular) lets others open at any
// setting.
const InPlaceScene kInPlaceScenes[] = {
    {"AnotherUsersFile", Fault::Nobody,
     [](const fs::path& folder, std::string_view old) {
         chmod(folder.c_str(), 0755);
         Own(folder, test::kNobody);
         RootsFile(folder / "report", old, 0666);
     }},
    {"GroupWritableFile", Fault::Nobody,
     [](const fs::path& folder, std::string_view old) {
         chmod(folder.c_str(), 0755);
         Own(folder, test::kNobody);
         RootsFile(folder / "report", old, 0660, test::kNobody);
     }},
    {"StickyFolder", Fault::Nobody,
     [](const fs::path& folder, std::string_view old) {
         chmod(folder.c_str(), 01777);
         RootsFile(folder / "report", old, 0666);
     }},
    {"StickyFolderThatRefusesTheRename", Fault::NoOwnerOverride,
     [](const fs::path& folder, std::string_view old) {
         Own(folder, test::kNobody);
         chmod(folder.c_str(), 01777);
         WriteBytes(folder / "report", old);
         Own(folder / "report", test::kNobody);
     }},
    {"MountPoint", Fault::MountedOnItself,
     [](const fs::path& folder, std::string_view old) {
         chmod(folder.c_str(), 0755);
         RootsFile(folder / "report", old, 0640);
     }},
    {"FolderThatTakesNoNewFile", Fault::Nobody,
     [](const fs::path& folder, std::string_view old) {
         chmod(folder.c_str(), 0755);
         RootsFile(folder / "report", old, 0666);
     },
     false},
};

class InPlaceSave : public testing::TestWithParam<InPlaceScene> {};

// The space the new bytes need is known before the first old byte changes:
// a disk too full for them stops the save with the old file whole.
TEST_P(InPlaceSave, AFullDiskStopsItBeforeTheOldFileChanges) {
    if (!test::RunsAsRoot())
        return;
    const InPlaceScene& c = GetParam();
    test::SmallDisk disk("4m");
    const std::string old(1 << 20, 'o');
    c.arrange(disk.Path(), old);
    // Without a copy, the new bytes need only the growth beyond the old ones.
    if (!c.keepsACopy)
        WriteBytes(disk.Path() / "filler", std::string(2 << 20, 'f'));
    const std::string bytes(5 << 19, 'n');  // 2.5 MiB

    struct stat before;
    ASSERT_EQ(stat((disk.Path() / "report").c_str(), &before), 0);
    struct statvfs freeBefore;
    ASSERT_EQ(statvfs(disk.Path().c_str(), &freeBefore), 0);

    EXPECT_EQ(SaveInChild(disk.Path() / "report", c.fault, bytes), kWriteError);
    EXPECT_TRUE(ReadBytes(disk.Path() / "report") == old) << "the old bytes changed";
    EXPECT_EQ(Listing(disk.Path()), c.keepsACopy ? "report" : "filler report");
    // No disk space is left reserved, in the file or anywhere on the disk.
    struct stat after;
    ASSERT_EQ(stat((disk.Path() / "report").c_str(), &after), 0);
    EXPECT_EQ(after.st_blocks, before.st_blocks);
    struct statvfs freeAfter;
    ASSERT_EQ(statvfs(disk.Path().c_str(), &freeAfter), 0);
    EXPECT_EQ(freeAfter.f_bfree, freeBefore.f_bfree);
}

// Bytes that show where each piece of them went.
std::string Numbered(std::size_t size) {
    std::string bytes;
    for (std::size_t line = 0; bytes.size() < size; ++line)
        bytes += std::to_string(line) + "\r\n";
    bytes.resize(size);
    return bytes;
}

// kill -9 while the new bytes are written over the old ones never leaves the
// file torn without a complete copy beside it. (A caught signal runs
// tampel-find's handler, tested through tampel-find.)
TEST(FileSave, AKillWhileWritingOverLeavesACompleteNewFile) {
    if (!test::RunsAsRoot())
        return;
    constexpr off_t kKilledAt = 1 << 16;  // before the second piece
    const std::string bytes = Numbered(1 << 18);
    // kill -9 cannot be held back: only a scene with room for a copy is safe.
    for (const InPlaceScene& c : kInPlaceScenes) {
        if (!c.keepsACopy)
            continue;
        SCOPED_TRACE(c.name);
        test::TemporaryDirectory folder;
        c.arrange(folder.Path(), kOld);
        const fs::path report = folder / "report";
        const pid_t child = fork();
        if (child == 0) {
            alarm(test::kHangGuardSeconds);
            umask(027);
            TakeOn(c.fault, report);
            test::beforeWritingOver = [](off_t at) {
                if (at == kKilledAt)
                    std::raise(SIGKILL);
            };
            try {
                SaveFile(report.string(), bytes, "NAME");
            } catch (...) {
                _exit(1);
            }
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        EXPECT_TRUE(ReadBytes(folder / "report.new") == bytes) << "no complete copy";
        EXPECT_TRUE(ReadBytes(report) == bytes.substr(0, kKilledAt)) << "not torn there";
        EXPECT_EQ(Listing(folder.Path()), "report report.new");
    }
}

// An abandoned save writes nothing over the old file, in place as elsewhere.
TEST_P(InPlaceSave, AnAbandonedSaveLeavesTheOldFile) {
    if (!test::RunsAsRoot())
        return;
    const InPlaceScene& c = GetParam();
    test::TemporaryDirectory folder;
    c.arrange(folder.Path(), kOld);
    const fs::path report = folder / "report";
    EXPECT_EQ(test::InChild([&] {
                  TakeOn(c.fault, report);
                  FileSave save(report.string(), "NAME");
                  save.Write(kNew);
                  return std::string();
              }),
              "");
    EXPECT_EQ(ReadBytes(report), kOld);
    EXPECT_EQ(Listing(folder.Path()), "report");
}

INSTANTIATE_TEST_SUITE_P(Scenes, InPlaceSave, testing::ValuesIn(kInPlaceScenes),
                         [](const testing::TestParamInfo<InPlaceScene>& info) {
                             return info.param.name;
                         });

// A path that leads elsewhere once the save has begun to write over the old
// file: the save fails, says where its complete copy is, and the old file
// (also named keep) has the new bytes, as they went there.
TEST(FileSave, APathChangedWhileWritingOverFailsAndSaysWhereTheCopyIs) {
    if (!test::RunsAsRoot())
        return;
    const Meanwhile cases[] = {
        {"replaced by a rename",
         [](const fs::path& folder) {
             WriteBytes(folder / "t.new", "another version");
             fs::rename(folder / "t.new", folder / "report");
         }},
        {"removed", [](const fs::path& folder) { fs::remove(folder / "report"); }},
        {"turned into a folder",
         [](const fs::path& folder) {
             fs::remove(folder / "report");
             fs::create_directory(folder / "report");
         }},
        {"turned into a link",
         [](const fs::path& folder) {
             WriteBytes(folder / "other", "other");
             fs::remove(folder / "report");
             fs::create_symlink("other", folder / "report");
         }},
    };
    const std::string bytes = Numbered(1 << 18);
    for (const Meanwhile& c : cases) {
        test::TemporaryDirectory folder;
        kInPlaceScenes[0].arrange(folder.Path(), kOld);
        ASSERT_EQ(link((folder / "report").c_str(), (folder / "keep").c_str()), 0);
        const test::SaveOutcome outcome =
            test::SaveInChildProcess((folder / "report").string(), bytes, [&] {
                TakeOn(Fault::Nobody, folder / "report");
                test::beforeWritingOver = [&](off_t at) {
                    if (at == 1 << 16)
                        c.change(folder.Path());
                };
            });
        EXPECT_TRUE(outcome.failure.starts_with("Stream write error")) << outcome.failure;
        EXPECT_EQ(outcome.kept, (folder / "report.new").string()) << c.name;
        EXPECT_TRUE(ReadBytes(folder / "report.new") == bytes) << c.name;
        EXPECT_TRUE(ReadBytes(folder / "keep") == bytes) << c.name;
    }
}

// The path turned to another file between the open and the commit (the
// link the user named pointed elsewhere or replaced, its folder swapped for a
// link): the save saves the file the path named when it opened, tgt, or
// fails with tgt as it was; never a failure that changed tgt, nor a success
// that left it old. No other file changes.
TEST(FileSave, APathTurnedElsewhereBeforeTheCommitChangesOnlyTheFileItNamed) {
    const Meanwhile cases[] = {
        {"link pointed at another file",
         [](const fs::path& folder) {
             fs::remove(folder / "out");
             fs::create_symlink("sub/tgt2", folder / "out");
         }},
        {"link replaced by a file",
         [](const fs::path& folder) {
             fs::remove(folder / "out");
             WriteBytes(folder / "out", "a file");
         }},
        {"its folder swapped for a link",
         [](const fs::path& folder) {
             fs::rename(folder / "sub", folder / "sub.old");
             fs::create_directory(folder / "elsewhere");
             WriteBytes(folder / "elsewhere/tgt", "other");
             fs::create_symlink("elsewhere", folder / "sub");
         }},
    };
    for (const Meanwhile& c : cases) {
        test::TemporaryDirectory folder;
        fs::create_directory(folder / "sub");
        WriteBytes(folder / "sub/tgt", kOld);
        ASSERT_EQ(link((folder / "sub/tgt").c_str(), (folder / "first").c_str()), 0);
        WriteBytes(folder / "sub/tgt2", "other");
        fs::create_symlink("sub/tgt", folder / "out");
        const fs::path path =
            c.name == "its folder swapped for a link" ? folder / "sub/tgt" : folder / "out";
        const std::string failure = test::InChild([&] {
            try {
                FileSave save(path.string(), "out");
                c.change(folder.Path());
                save.Write(kNew);
                save.Commit();
            } catch (const Failure& failure) {
                return std::string(failure.what());
            }
            return std::string();
        });
        // The file first named is reached as first (a hard link), or by the
        // name it was replaced under.
        const fs::path first =
            fs::exists(folder / "sub.old") ? folder / "sub.old/tgt" : folder / "sub/tgt";
        if (failure.empty())
            EXPECT_EQ(ReadBytes(first), kNew) << c.name << ": a success that left it old";
        else
            EXPECT_EQ(ReadBytes(first), kOld) << c.name << ": " << failure << ", yet it changed";
        EXPECT_EQ(ReadBytes(folder / "first"), kOld) << c.name << ": written into, not replaced";
        EXPECT_EQ(ReadBytes(folder / (c.name == "its folder swapped for a link" ? "sub.old/tgt2"
                                                                                : "sub/tgt2")),
                  "other")
            << c.name;
        if (fs::exists(folder / "elsewhere")) {
            EXPECT_EQ(ReadBytes(folder / "elsewhere/tgt"), "other") << c.name;
        }
        EXPECT_EQ(Listing(first.parent_path()), "tgt tgt2") << c.name;
    }
}

// With fs.protected_symlinks on, a link that another user put into a sticky
// folder is not followed, whether it was there before the save or came while
// the save opened: the file is not made where the link leads.
TEST(FileSave, LinksAreFollowedOnlyAsTheKernelAllows) {
    if (!test::RunsAsRoot())
        return;
    const test::KernelSettings protectedLinks({{"fs/protected_symlinks", "1"}});
    test::TemporaryDirectory shared;
    chmod(shared.Path().c_str(), 01777);
    test::TemporaryDirectory privateFolder;
    chmod(privateFolder.Path().c_str(), 0700);
    const fs::path link = shared / "report.tmv";
    const auto placeLink = [&] {
        fs::create_symlink(privateFolder / "report.tmv", link);
        ASSERT_EQ(lchown(link.c_str(), test::kNobody, test::kNobody), 0);
    };

    placeLink();
    EXPECT_EQ(SaveInChild(link, Fault::None), kCannotCreate);
    EXPECT_EQ(Listing(privateFolder.Path()), "");

    fs::remove(link);
    const std::string failure = test::InChild([&] {
        test::afterSaveOpened = [&] {
            placeLink();
            test::afterSaveOpened = [] {};
        };
        try {
            SaveFile(link.string(), kNew, "NAME");
        } catch (const Failure& failure) {
            return std::string(failure.what());
        }
        return std::string();
    });
    EXPECT_EQ(failure, kCannotCreate);
    EXPECT_EQ(Listing(privateFolder.Path()), "");
    EXPECT_TRUE(fs::is_symlink(link));
}

std::string AccessEntries(const fs::path& path) {
    int status = 0;
    return test::ShellOutput(
        "getfacl --omit-header --skip-base " + test::ShellQuoted(path.string()), status);
}

// A folder's default ACL is what a new file gets; a file that had no ACL
// gets none from the folder when it is saved.
TEST(FileSave, AFoldersDefaultACLGoesToNewFilesOnly) {
    test::TemporaryDirectory folder;
    WriteBytes(folder / "report", kOld);
    chmod((folder / "report").c_str(), 0640);
    const std::string setDefault =
        "setfacl -d -m user:nobody:rw " + test::ShellQuoted(folder.Path().string());
    ASSERT_EQ(std::system(setDefault.c_str()), 0) << setDefault;

    EXPECT_EQ(SaveInChild(folder / "report", Fault::None), "");
    EXPECT_EQ(ReadBytes(folder / "report"), kNew);
    EXPECT_EQ(AccessEntries(folder / "report"), "");
    EXPECT_EQ(ModeOf(folder / "report") & 07777, 0640u);

    EXPECT_EQ(SaveInChild(folder / "fresh", Fault::None), "");
    EXPECT_NE(AccessEntries(folder / "fresh").find("user:nobody:rw-"), std::string::npos);
}

}  // namespace
}  // namespace tampel
