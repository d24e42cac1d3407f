#include "Faults.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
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
    if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)
        throw std::runtime_error("cannot become nobody");
}

void SetLimit(int resource, rlim_t value) {
    rlimit limit{};
    getrlimit(resource, &limit);
    limit.rlim_cur = value;
    if (setrlimit(resource, &limit) != 0)
        throw std::runtime_error("cannot set a limit");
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
