#pragma once

namespace sw {

// Kill tests stop the process at a chosen place: once armed with "name:N" (ArmCrashPoint, or
// ArmCrashPointFromEnvironment reading STACKWICH_CRASH_AT), the Nth time CrashPoint(name) is
// reached the process kills itself with SIGKILL, as a player closing the app would. Only the
// headless runner arms it; unarmed, a crash point is one test of a flag.
void ArmCrashPoint(const char* point);
void ArmCrashPointFromEnvironment();
void CrashPoint(const char* name);

}  // namespace sw
