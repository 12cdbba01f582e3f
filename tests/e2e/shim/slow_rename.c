// Preloaded into a program under test: a rename whose source's file name begins with
// $SLOW_RENAME_PREFIX first creates the file $SLOW_RENAME_MARK, then waits up to 30 s before
// it renames, so that a test can kill the program between naming a file and renaming it.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static int Slowed(const char* from) {
  const char* prefix = getenv("SLOW_RENAME_PREFIX");
  if (prefix == NULL || *prefix == '\0') return 0;
  const char* slash = strrchr(from, '/');
  const char* name = slash != NULL ? slash + 1 : from;
  return strncmp(name, prefix, strlen(prefix)) == 0;
}

int rename(const char* from, const char* to) {
  int (*real)(const char*, const char*) = (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "rename");
  if (Slowed(from)) {
    const char* mark = getenv("SLOW_RENAME_MARK");
    if (mark != NULL) close(open(mark, O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
    const struct timespec moment = {0, 10 * 1000 * 1000};
    for (int i = 0; i < 3000; ++i) nanosleep(&moment, NULL);
  }
  return real(from, to);
}
