"""Runs a command as a background job of a terminal of its own, with a
job-control signal ignored, as a shell with job control starts COMMAND &:
its standard input the terminal (input), or its standard output the
terminal with stty tostop (output); the other streams are this process's.
Writes to STATUS the command's exit status, 128 + N where signal N ended
it, or "stopped" where it stopped (it is killed then).  One that runs ten
seconds is killed: a command that spins ends as 137.

    python3 terminal.py input|output STATUS COMMAND [ARG...]
"""
import fcntl
import os
import signal
import sys
import termios

which, status_file, command = sys.argv[1], sys.argv[2], sys.argv[3:]
controller, terminal = os.openpty()
leader = os.fork()
if leader == 0:
    # The session's leader, in the terminal's foreground group, which the
    # command's group is not.
    os.close(controller)
    os.setsid()
    fcntl.ioctl(terminal, termios.TIOCSCTTY, 0)
    if which == "output":
        modes = termios.tcgetattr(terminal)
        modes[3] |= termios.TOSTOP
        termios.tcsetattr(terminal, termios.TCSANOW, modes)
    job_signal = signal.SIGTTIN if which == "input" else signal.SIGTTOU
    job = os.fork()
    if job == 0:
        os.setpgid(0, 0)
        # Python ignores these two itself; a shell's job does not.
        signal.signal(signal.SIGPIPE, signal.SIG_DFL)
        signal.signal(signal.SIGXFSZ, signal.SIG_DFL)
        signal.signal(job_signal, signal.SIG_IGN)
        os.dup2(terminal, 0 if which == "input" else 1)
        os.close(terminal)
        try:
            os.execvp(command[0], command)
        finally:
            os._exit(127)
    # Both make the group, as a shell does, so that neither runs on before
    # it is made; once the job has run its command the kernel refuses the
    # parent's (EACCES), the job's own having made it.
    try:
        os.setpgid(job, job)
    except PermissionError:
        pass
    signal.signal(signal.SIGALRM, lambda *_: os.kill(job, signal.SIGKILL))
    signal.alarm(10)
    _, how = os.waitpid(job, os.WUNTRACED)
    if os.WIFSTOPPED(how):
        got = "stopped"
        os.kill(job, signal.SIGKILL)
        os.waitpid(job, 0)
    elif os.WIFSIGNALED(how):
        got = str(128 + os.WTERMSIG(how))
    else:
        got = str(os.WEXITSTATUS(how))
    with open(status_file, "w") as out:
        out.write(got + "\n")
    os._exit(0)

# What the command shows on the terminal is read, so that no write waits.
os.close(terminal)
while True:
    try:
        if not os.read(controller, 4096):
            break
    except OSError:
        break
os.waitpid(leader, 0)
