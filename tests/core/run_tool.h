#pragma once
// Runs an independent checker (pngcheck, djpeg, exiftool) with an argument
// vector and collects its standard output (and, when asked, its errors) and
// exit status.
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

struct ToolResult {
    int status = -1; // exit status, -1 when the tool could not run
    std::string output;
};

inline ToolResult RunTool(const std::vector<std::string>& args, bool withErrors = false)
{
    ToolResult result;
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return result;
    pid_t pid = fork();
    if (pid < 0) {
        close(pipeFds[0]);
        close(pipeFds[1]);
        return result;
    }
    if (pid == 0) {
        dup2(pipeFds[1], 1);
        if (withErrors)
            dup2(pipeFds[1], 2);
        close(pipeFds[0]);
        close(pipeFds[1]);
        std::vector<char*> argv;
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(pipeFds[1]);
    char buffer[4096];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0)
        result.output.append(buffer, size_t(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}
