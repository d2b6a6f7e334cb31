// The module chain: one line for each module of the program, in the order of initialisation.
// Every string that is handed out lies in the collected heap.
#pragma once

#include "frames.h"
#include "values.h"

A_BEGIN_C

// What a module says of itself after its revision stamp: a text of its own, which may be empty,
// or how it was translated.
typedef struct MODULECONFIG {
  A68_INT form;
  A68_VC text;                // With A_config_text.
  const A_CONFIG_INFO* info;  // With A_config_record.
} MODULECONFIG;

enum { A_config_text = 0, A_config_record = -777 };

typedef A_PROCEDURE(void, A_LINEPROC, (A68_VC), (A68_VC, void*)) A_LINEPROC;
typedef A_PROCEDURE(void, A_VOIDPROC, (void), (void*)) A_VOIDPROC;
typedef A_ROW(A68_VC, A_STRINGROW, 1) A_STRINGROW;

// Starts the chain with its heading and this library's line. The routines below see to it.
void init_a68config(void);

// Appends a line and shows it to the hook. A stamp "$Id: name.ext,v revision date time ... $" is
// shortened to "QUOR name revision date hh:mm"; any other is used as it is.
void register_module(MODULECONFIG config, A68_VC stamp);

// Registers "QUOR name version" for one of the kit's own components, unless that has been done.
void register_component(const char* name);

// Calls the hook with an introduction now, and with every line that is registered later.
void set_chain_hook(A_LINEPROC hook);

// Calls `visit` with every line, the heading first.
void walk_module_chain(A_LINEPROC visit);

A68_VC config_line(MODULECONFIG config, A68_VC stamp);

// "Wed Feb 23 09:18:26 2000" gives "23-Feb-2000 09:18"; a text of another length is unchanged.
A68_VC format_date(A68_VC date);

A68_VC join_row(A_STRINGROW strings);

void call_proc(A_VOIDPROC procedure);

A_END_C
