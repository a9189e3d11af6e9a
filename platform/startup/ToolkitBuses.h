#pragma once

// What the toolkit may rely on of the buses, from what answered in time: a
// bus that did not answer is kept from it for this run (programs the process
// starts still get the environment as it was), so that no window waits on
// one. With no session bus at all the toolkit is kept from starting one.

struct BusAnswers;

// Call before the toolkit first uses a bus (its first window).
void GiveToolkitTheBuses(const BusAnswers& answers);
