#pragma once

#include "platform/linux/InstanceChannel.h"

namespace kelvaro {

// Runs the tray application until it is quit or signalled, as the one instance: it holds the
// instance lock and answers requests on the listening socket. Gives the exit status.
int runTrayApplication(int argc, char** argv, InstanceLock lock, int listeningFd);

}  // namespace kelvaro
