// The scripted faults of the simulated link box, in one table: each fault's
// name, its argument, what it does, and how it is applied.  Most act on the
// box from the start; the others are carried out by the program that runs
// the box, through SimFaultEffects.  The command line names them with
// --sim-fault, the virtual box with --fault.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "sim/sim_link_box.h"

namespace quorvex {

// What a program running the simulated box does for the faults beyond the box.
struct SimFaultEffects {
    bool silentAfterRead = false;  // the ESC falls silent once connected
    int holdAtBlock = -1;          // wait for a stop request once this many blocks are acked
    bool holdAfterWrite = false;   // wait for a stop request once the ESC took a parameter frame
    bool unplugAfterWrite = false; // the box is pulled out once the ESC took a parameter frame
    int growImageBy = 0;           // bytes appended to the image file once it was read
};

enum class SimFaultArg {
    None,      // "name"
    Count,     // "name=N", N >= 0
    ByteClamp, // "name=K:MAX", K a parameter reply byte 0..63, MAX 0..255
    Kinds,     // "name=K,K,...", ESC kinds 1..255, at most kMaxSimKinds
    Kind,      // "name=K", K an ESC kind 1..255
};

constexpr std::size_t kMaxSimKinds = 32;

struct SimFaultSpec {
    const char* name;
    SimFaultArg arg;
    const char* help;
    // How it is applied, to the box or to the run (the other nullptr);
    // first and second are the argument's numbers (N, or K and MAX).
    void (*onBox)(sim::SimLinkBox& box, int first, int second);
    void (*onRun)(SimFaultEffects& effects, int first, int second);
    // Only the command line carries it out (it waits for a stop request or
    // changes the image file the command was given); the window refuses it.
    bool cliOnly = false;
    // For a list of kinds: how it is applied to the box.
    void (*onBoxKinds)(sim::SimLinkBox& box, const std::vector<int>& kinds) = nullptr;
};

// Every fault, in the order of the help text.
const std::vector<SimFaultSpec>& SimFaultTable();
// Whether fault names a fault of the table with a well-formed argument.
bool IsSimFault(const std::string& fault);
// Applies fault to box when it acts on the box; false (nothing done) for one
// IsSimFault refuses.
bool ApplySimFault(const std::string& fault, sim::SimLinkBox& box);
// What the faults that act on the run ask of it (the others are left out).
SimFaultEffects SimFaultEffectsOf(const std::vector<std::string>& faults);
// Whether the window carries fault out too (IsSimFault, and not cliOnly).
bool IsWindowSimFault(const std::string& fault);
// One line per fault: its name with the argument's form, then its help;
// for the window only the faults it carries out.
std::string SimFaultHelp(bool window = false);
// Appends what effects.growImageBy asks for to the image file at path, as a
// copy still under way would: the file grows after it was looked at.
void ApplyImageFileFaults(const SimFaultEffects& effects, const std::string& path);

}  // namespace quorvex
