#pragma once
// Child processes for tests that run a program more than once over one data folder (a restart
// of the system is a second process, never a second engine in one process).

#include <sys/types.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kelmo::test {

/// A running child: started with `argv` (argv[0] is the program's path) and the test's
/// environment plus `env`; stdout and stderr go to /dev/null unless `quiet` is false.
class ChildProcess {
public:
    struct Options {
        std::vector<std::pair<std::string, std::string>> env;
        bool quiet = true;
        /// When set, stdout and stderr both go to this file (created or truncated).
        std::string outputFile;
        /// Run without root's privileges (see DropRootPrivileges); a child that cannot drop
        /// them exits with kCannotDropPrivileges.
        bool unprivileged = false;
    };
    static constexpr int kCannotDropPrivileges = 77;

    ChildProcess(const std::vector<std::string>& argv,
                 const std::vector<std::pair<std::string, std::string>>& env = {}, bool quiet = true);
    ChildProcess(const std::vector<std::string>& argv, const Options& options);
    /// Kills (SIGKILL) and reaps a child that is still running.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    /// Waits at most `seconds` for the child to end; its exit code, 128 + the signal that ended
    /// it, or -1 when it is still running (it is then killed).
    int Wait(double seconds = 120);
    void Signal(int signal);
    /// Waits at most `seconds` until the child has installed a handler for `signal` (read from
    /// /proc); false when it has not or has ended.
    bool WaitForHandler(int signal, double seconds = 60) const;

private:
    pid_t pid_ = -1;
    bool reaped_ = false;
};

/// This test executable's own path, to run one of its cases in a child.
std::string SelfExecutable();

/// Runs the disabled case `disabledTest` (e.g. "EconomyRun.DISABLED_Phase") of this executable
/// in a child with $KELMO_TEST_RUN_DIR = `dir` and $KELMO_TEST_RUN_PHASE = `phase`, the way the
/// restart tests play one run after another over one data folder; the child's exit code.
int RunTestPhase(const std::string& disabledTest, const std::string& dir, const std::string& phase);

/// The child's side of RunTestPhase: the data folder and the phase the restart test passed;
/// empty when the disabled case is run on its own.
struct TestPhase {
    std::string dir;
    std::string phase;
};
std::optional<TestPhase> CurrentTestPhase();

/// Makes this process an ordinary user's (nobody, 65534) when it runs as root, so that file
/// modes apply to it; true when the process is not root or the change worked. For the child
/// side of a fork only: it cannot be undone.
bool DropRootPrivileges();

/// The uid files must allow for a process after DropRootPrivileges.
unsigned UnprivilegedUid();

/// Runs `body` in a forked child (unprivileged when asked) and returns its exit code:
/// `body`'s result, kCannotDropPrivileges, or 128 + the signal that ended it.
int RunInChild(int (*body)(void*), void* context, bool unprivileged);

}  // namespace kelmo::test
