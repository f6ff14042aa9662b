#pragma once

// Extraction from many files at once: the items of every file
// (batch_items.h), the rules that select them (batch_rules.h), the naming
// templates and the single-pass plan of each file (batch_names.h), the
// files for the paths a user gives (batch_inputs.h) and the run itself
// (batch_run.h). Plain C++, no Qt: vessora-cli and the batch window are thin
// users of it.

#include "vessora/model/batch_inputs.h"
#include "vessora/model/batch_items.h"
#include "vessora/model/batch_names.h"
#include "vessora/model/batch_rules.h"
#include "vessora/model/batch_run.h"
