/*
 * Runs a child program to its end and gathers its exit status or signal and both output streams.
 * The streams go to scratch files instead of pipes, so the parent can wait first and read
 * afterwards without a full pipe blocking the child. When the child cannot be started, the reason
 * is returned in Err.
 */
#include "program_run.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>

extern char** environ;

namespace {

using TFile = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// A nameless scratch file for one output stream.
TFile Scratch() { return TFile(std::tmpfile(), &std::fclose); }

std::string Contents(std::FILE* File) {
  std::string text;
  // The child wrote through a duplicate of this descriptor, which shares its file offset, so
  // reading would otherwise begin where the writing ended.
  std::rewind(File);
  char buffer[65536];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, File)) > 0;) text.append(buffer, n);
  return text;
}

// Waits for the child, within the time it was given if it was given one.
int Wait(pid_t Pid, const std::optional<std::chrono::milliseconds>& Timeout, bool& TimedOut) {
  int status = 0;
  if (!Timeout) {
    while (waitpid(Pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
  }
  const auto deadline = std::chrono::steady_clock::now() + *Timeout;
  // With WNOHANG a result of 0 means the child is still running.
  while (waitpid(Pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(Pid, SIGKILL);
      // Reaps the killed child, so that no zombie is left and the status tells how it ended.
      waitpid(Pid, &status, 0);
      TimedOut = true;
      return status;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return status;
}

}  // namespace

TToolRun RunProgram(const std::string& Program, const std::vector<std::string>& Args,
                    const TRunSettings& Settings) {
  TToolRun run;
  std::vector<std::string> all{Program};
  all.insert(all.end(), Args.begin(), Args.end());
  std::vector<char*> argv;
  // These pointers lead into the strings of all, which must stay unchanged until the spawn.
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);

  const TFile out = Scratch(), err = Scratch();
  if (!out || !err) {
    run.Err = "cannot make a scratch file: " + std::string(std::strerror(errno));
    return run;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // A child that reads its input meets end of file at once instead of waiting for a terminal.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, fileno(out.get()), 1);
  posix_spawn_file_actions_adddup2(&actions, fileno(err.get()), 2);
  if (!Settings.Dir.empty()) posix_spawn_file_actions_addchdir_np(&actions, Settings.Dir.c_str());
  pid_t pid = 0;
  const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The spawn call returns the error number itself, so errno is not consulted.
  if (failed != 0) {
    run.Err = "cannot start " + Program + ": " + std::strerror(failed);
    return run;
  }
  const int status = Wait(pid, Settings.Timeout, run.TimedOut);
  if (WIFEXITED(status)) run.Status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.Signal = WTERMSIG(status);
  run.Out = Contents(out.get());
  run.Err = Contents(err.get());
  return run;
}

const char* RenderToolPath() { return QUILTMERE_RENDER_PATH; }

TToolRun RunRenderTool(const std::vector<std::string>& Args, const TRunSettings& Settings) {
  return RunProgram(RenderToolPath(), Args, Settings);
}
