#pragma once
// Where the user's cached (regenerable) data goes, by the XDG base directory rule:
// $XDG_CACHE_HOME when it is an absolute path, else $HOME/.cache. Empty when neither gives
// an absolute path: there is then no place to cache in.
#include <string>

std::string UserCacheFolder();
