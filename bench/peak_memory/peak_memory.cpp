// Runs a program and tells its peak resident size, for the memory benchmarks.
//
//   tangleroo_peak_memory REPORT PROGRAM [ARGUMENT...]
//
// writes "STATUS PEAK_KIB" to the file REPORT once PROGRAM has ended (STATUS -1 when a signal
// ended it), its output thrown away. A process's peak resident size counts what the process
// held before it started the program, and a child that shares its parent's memory until the
// program starts (posix_spawn's, vfork's) holds all of its parent's: a benchmark that links
// the window's libraries would so measure itself. This small process forks a child that holds
// little of it, so that the peak is the program's own.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: tangleroo_peak_memory REPORT PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    const pid_t child = fork();
    if (child < 0) {
        std::perror("tangleroo_peak_memory: fork");
        return 1;
    }
    if (child == 0) {
        const int quiet = open("/dev/null", O_WRONLY);
        if (quiet < 0 || dup2(quiet, STDOUT_FILENO) < 0 || dup2(quiet, STDERR_FILENO) < 0) _exit(127);
        execv(argv[2], argv + 2);
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    if (wait4(child, &status, 0, &usage) != child) {
        std::perror("tangleroo_peak_memory: wait4");
        return 1;
    }
    std::FILE* report = std::fopen(argv[1], "w");
    if (report == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(report, "%d %ld\n", WIFEXITED(status) ? WEXITSTATUS(status) : -1, usage.ru_maxrss);
    return std::fclose(report) == 0 ? 0 : 1;
}
