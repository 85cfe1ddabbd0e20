// Child processes on POSIX: posix_spawn with a pipe for each one's output.
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <string>

#include "probe/children.h"

extern char** environ;

namespace probe::children {
namespace {

int64_t now_ms() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);  // cannot fail for this clock
  return int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1000000;
}

// The program's own file, resolved, so that a child's process name is the
// program's ("tes2730-probe" in ps, top and a lock holder's report), not
// "exe"; /proc/self/exe itself when it does not resolve.
std::string own_program() {
  std::string path(256, '\0');
  while (true) {
    // The length written, or -1; a full buffer may have cut the path.
    const ssize_t length = readlink("/proc/self/exe", &path[0], path.size());
    if (length < 0) return "/proc/self/exe";
    if (static_cast<size_t>(length) < path.size()) {
      path.resize(static_cast<size_t>(length));
      return path;
    }
    path.resize(path.size() * 2);
  }
}

struct Child {
  pid_t pid = -1;
  int out = -1;  // read end of its standard output
};

Child start(const std::vector<std::string>& args) {
  Child child;
  int pipe_ends[2];
  if (pipe2(pipe_ends, O_CLOEXEC) != 0) return child;  // -1 on failure
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
  std::string self = own_program();
  std::vector<char*> argv;
  argv.push_back(&self[0]);
  for (const std::string& arg : args)
    argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  // Returns an error number, 0 on success.
  const int failed =
      posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipe_ends[1]);
  if (failed != 0) {
    close(pipe_ends[0]);
    return child;
  }
  child.pid = pid;
  child.out = pipe_ends[0];
  return child;
}

}  // namespace

std::vector<ChildResult> run_all(
    const std::vector<std::vector<std::string>>& arguments,
    uint32_t timeout_ms) {
  std::vector<Child> children;
  for (const auto& args : arguments) children.push_back(start(args));
  std::vector<ChildResult> results(children.size());

  const int64_t deadline = now_ms() + timeout_ms;
  for (;;) {
    std::vector<pollfd> open;
    std::vector<size_t> which;
    for (size_t i = 0; i < children.size(); ++i) {
      if (children[i].out >= 0) {
        open.push_back({children[i].out, POLLIN, 0});
        which.push_back(i);
      }
    }
    const int64_t left = deadline - now_ms();
    if (open.empty() || left <= 0) break;
    // -1 on failure (EINTR included: then simply poll again).
    if (poll(open.data(), open.size(), static_cast<int>(left)) < 0) continue;
    for (size_t k = 0; k < open.size(); ++k) {
      if (open[k].revents == 0) continue;
      Child& child = children[which[k]];
      char buffer[4096];
      const ssize_t got = read(child.out, buffer, sizeof buffer);  // -1: errno
      if (got > 0) {
        results[which[k]].output.append(buffer, static_cast<size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        close(child.out);
        child.out = -1;
      }
    }
  }
  for (size_t i = 0; i < children.size(); ++i) {
    Child& child = children[i];
    if (child.out >= 0) {
      close(child.out);
      if (child.pid > 0) kill(child.pid, SIGKILL);  // past the time allowed
    }
    if (child.pid <= 0) continue;
    int status = 0;
    // -1 on failure; EINTR only when a signal came meanwhile.
    while (waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) results[i].status = WEXITSTATUS(status);
  }
  return results;
}

}  // namespace probe::children
