/*
 * Starts and supervises helper processes for tests. A ChildProcess forks and executes a program,
 * after which callers can signal it, wait until it has installed a signal handler, or collect its
 * result under a time limit. RunInChild instead runs a function in a fork of the current process,
 * without exec. The phase functions re-run this test binary for one disabled test and pass the
 * directory and phase through the environment, where the child reads them back. Exit codes and
 * fatal signals share one integer result.
 */
#include "tests/support/ChildProcess.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace kelmo::test {

namespace {
constexpr unsigned kNobody = 65534;
}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv,
                           const std::vector<std::pair<std::string, std::string>>& env, bool quiet)
    : ChildProcess(argv, Options{env, quiet, {}, false}) {}

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const Options& options) {
    const auto& env = options.env;
    // Everything the child needs is prepared before fork: the child only calls exec.
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    // execve takes no lengths, so both arrays must end in a null pointer.
    args.push_back(nullptr);
    std::vector<std::string> envText;
    for (char** e = environ; *e; ++e)
        envText.emplace_back(*e);
    for (const auto& [name, value] : env)
        envText.push_back(name + "=" + value);
    // Pointers are taken only once `envText` is complete, since growing the vector could move the
    // strings and leave earlier pointers dangling.
    std::vector<char*> envp;
    for (auto& e : envText)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    pid_ = fork();
    if (pid_ < 0)
        throw std::runtime_error("fork failed");
    const int output = options.outputFile.empty()
                           ? -1
                           : open(options.outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (pid_ == 0) {
        if (output >= 0) {
            // The duplicates made by dup2 do not inherit close-on-exec, so they stay open in the
            // new program while the original descriptor closes.
            dup2(output, STDOUT_FILENO);
            dup2(output, STDERR_FILENO);
        } else if (options.quiet) {
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        if (options.unprivileged && !DropRootPrivileges())
            _exit(kCannotDropPrivileges);
        // execve does not search PATH, so the first argument must be a usable path. It returns
        // only on failure, which the parent then sees as exit code 127.
        execve(args[0], args.data(), envp.data());
        _exit(127);
    }
    if (output >= 0)
        close(output);
}

ChildProcess::~ChildProcess() {
    // A child nobody waited for is killed and reaped, so it neither outlives its owner nor stays a
    // zombie. The check on `pid_` matters because kill treats zero and negative ids as groups of
    // processes.
    if (pid_ > 0 && !reaped_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

// Returns the exit code, or 128 plus the signal number if a signal ended the child: SIGKILL, 9,
// gives 137. A timeout kills the child and gives -1, as does a call after it has been reaped.
int ChildProcess::Wait(double seconds) {
    if (reaped_)
        return -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    while (true) {
        const pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_)
            break;
        // Tested after the poll, so a child that has already exited is still collected when the
        // time limit is zero.
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            reaped_ = true;
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    reaped_ = true;
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

void ChildProcess::Signal(int signal) {
    // Once the child is reaped, the system may give its id to another process, which must not
    // receive the signal.
    if (!reaped_)
        kill(pid_, signal);
}

// Lets a test avoid signalling a child before its handler is installed. It polls the kernel's
// status text and returns false if the child is gone, is a zombie or runs out of time.
bool ChildProcess::WaitForHandler(int signal, double seconds) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    const std::string statusPath = "/proc/" + std::to_string(pid_) + "/status";
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream status(statusPath);
        std::string line;
        bool alive = false;
        while (std::getline(status, line)) {
            if (line.rfind("State:", 0) == 0)
                alive = line.find('Z') == std::string::npos;
            if (line.rfind("SigCgt:", 0) == 0) {
                const unsigned long long caught = std::stoull(line.substr(7), nullptr, 16);
                // The mask is hexadecimal, with signal n at bit n - 1. SIGTERM, 15, is bit 14, so
                // a caught mask of 4000 matches.
                if (caught & (1ull << (signal - 1)))
                    return true;
            }
        }
        if (!alive)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

bool DropRootPrivileges() {
    if (geteuid() != 0)
        return true;
    // The order matters: groups and group id must change while the process is still root, because
    // giving up the user id removes the right to change them.
    return setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0 && geteuid() == kNobody;
}

unsigned UnprivilegedUid() {
    return geteuid() == 0 ? kNobody : geteuid();
}

int RunInChild(int (*body)(void*), void* context, bool unprivileged) {
    const pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        if (unprivileged && !DropRootPrivileges())
            _exit(ChildProcess::kCannotDropPrivileges);
        // _exit ends the fork without running exit handlers or static destructors inherited from
        // the test process. Only the low eight bits of the result reach the parent.
        _exit(body(context));
    }
    int status = 0;
    // An interrupted wait is retried, otherwise `status` would be read before the child has ended.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

std::string SelfExecutable() {
    return std::filesystem::read_symlink("/proc/self/exe").string();
}

int RunTestPhase(const std::string& disabledTest, const std::string& dir, const std::string& phase) {
    // The filter selects the named test, and the second flag is needed because gtest skips
    // disabled tests by default.
    ChildProcess child(
        {SelfExecutable(), "--gtest_filter=" + disabledTest, "--gtest_also_run_disabled_tests"},
        {{"KELMO_TEST_RUN_DIR", dir}, {"KELMO_TEST_RUN_PHASE", phase}});
    return child.Wait();
}

std::optional<TestPhase> CurrentTestPhase() {
    const char* dir = std::getenv("KELMO_TEST_RUN_DIR");
    const char* phase = std::getenv("KELMO_TEST_RUN_PHASE");
    // Both variables are required, so a disabled test run by hand gets no phase.
    if (!dir || !phase)
        return std::nullopt;
    return TestPhase{dir, phase};
}

}  // namespace kelmo::test
