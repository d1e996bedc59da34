/* Preloaded into the program by the whole-program tests: makes the writes or
 * the syncs of files whose path begins with $VERDANEL_FAIL_IO_PREFIX fail as a
 * full disk or a failing disk does, while the file $VERDANEL_FAIL_IO_SWITCH
 * exists. $VERDANEL_FAIL_IO_MODE: "write" (each write stores half of what it
 * is given, the last byte fails with ENOSPC) or "fsync" (fsync and fdatasync
 * fail with EIO). Every other file, and every file while the switch is off,
 * is left to the system. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static ssize_t (*real_write)(int, const void*, size_t);
static int (*real_fsync)(int);
static int (*real_fdatasync)(int);
static const char* prefix;
static const char* switch_file;
static int fail_writes;
static int fail_syncs;

__attribute__((constructor)) static void init(void) {
    real_write = (ssize_t(*)(int, const void*, size_t))dlsym(RTLD_NEXT, "write");
    real_fsync = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
    real_fdatasync = (int (*)(int))dlsym(RTLD_NEXT, "fdatasync");
    prefix = getenv("VERDANEL_FAIL_IO_PREFIX");
    switch_file = getenv("VERDANEL_FAIL_IO_SWITCH");
    const char* mode = getenv("VERDANEL_FAIL_IO_MODE");
    fail_writes = mode && strcmp(mode, "write") == 0;
    fail_syncs = mode && strcmp(mode, "fsync") == 0;
}

/* Only system calls: this also runs inside the program's signal handler. */
static int targeted(int fd) {
    if (!prefix || !switch_file || access(switch_file, F_OK) != 0) {
        return 0;
    }
    char link[64];
    char path[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, path, sizeof path - 1);
    if (n <= 0) {
        return 0;
    }
    path[n] = '\0';
    return strncmp(path, prefix, strlen(prefix)) == 0;
}

ssize_t write(int fd, const void* data, size_t count) {
    if (fail_writes && targeted(fd)) {
        if (count <= 1) {
            errno = ENOSPC;
            return -1;
        }
        return real_write(fd, data, count / 2);
    }
    return real_write(fd, data, count);
}

int fsync(int fd) {
    if (fail_syncs && targeted(fd)) {
        errno = EIO;
        return -1;
    }
    return real_fsync(fd);
}

int fdatasync(int fd) {
    if (fail_syncs && targeted(fd)) {
        errno = EIO;
        return -1;
    }
    return real_fdatasync(fd);
}
