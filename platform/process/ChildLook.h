#pragma once

// A look at something start-up may not wait on without bound (a bus, a
// compositor), made in a child process of its own so that the caller can
// stop waiting whenever it likes and kill the child.

#include <sys/types.h>

// Forks a child that runs look with the write end of fds (a pipe the caller
// made) and then ends; the child's standard output and error go nowhere,
// and it ends by itself should the caller be gone. Call only while the
// process has one thread (before the toolkit starts): the child may then use
// any library and allocate freely. Gives the child's pid, or -1.
pid_t StartChildLook(int fds[2], void (*look)(int));
