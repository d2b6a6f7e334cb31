// Random graphs of records, rows, slices, strings and closures, changed at random through many
// collections. A model in malloc memory, which the collector cannot see, says what every object
// must hold. The arguments are the seed and the number of steps.
#include "check.h"

// Because none is 0, cleared memory is already a valid empty Value, with id 0.
enum Kind { none, record, row, string, closure, kinds };
enum { root_count = 48, record_fields = 3, check_every = 2000 };

typedef A_PROCEDURE(struct Value*, A68t40, (void), (void*)) Closure;

typedef struct Value {
  A68_INT mode;
  A68_INT id;  // Of the model's object.
  union {
    struct Record* record;
    A_ROW(struct Value, A68t41, 1) row;
    A68_VC string;
    Closure closure;
  } data;
} Value;

typedef struct Record {
  Value field[record_fields];
} Record;

typedef struct Environment {
  A68_INT mark;
  Value captured;
} Environment;

// A slice is an object of its own that shares the elements of its base.
typedef struct Model {
  enum Kind kind;
  int count;
  // Ids of the children, or null for a string or the empty object. A slice points into the array
  // of its base, so a change through either shows in both.
  int* children;
  char* text;
  // The step of the last check that reached this object.
  int visited;
} Model;

static Model* models;
// Id 0 is kept for the empty object, whose model is the cleared first entry.
static int model_count = 1;
static Value roots[root_count];
static int root_ids[root_count];
static unsigned long long state;

// The product wraps at 64 bits, as unsigned arithmetic may. The shift leaves the top 31 bits, so
// the result is not negative and lies from 0 to limit - 1. The limit must be above 0.
static int below(int limit) {
  state = state * 6364136223846793005u + 1442695040888963407u;
  return (int)(state >> 33) % limit;
}

// Mostly small, sometimes beyond the caches, rarely beyond a segment.
static int any_length(int rare) { return below(below(50) ? below(8) ? 8 : 200 : rare); }

static Value* captured(void* NonLocals) { return &((Environment*)NonLocals)->captured; }

// Counts k from 0, while rows count from 1. A closure is called and answers the address of its
// captured Value, so callers can assign through the result for every kind. Callers first check
// that the model has children, so a string never reaches the default.
static Value* child(Value value, int k) {
  switch (value.mode) {
    case record: return &value.data.record->field[k];
    case row: return &A_R1INDEX(value.data.row, k + 1);
    default: return A_CALLPROC(value.data.closure, (), ((value.data.closure).nonlocals));
  }
}

static Value describe(Value value, Model model) {
  value.mode = model.kind;
  value.id = model_count;
  models[model_count++] = model;
  return value;
}

static Value make_string(void) {
  int count = any_length(70000);
  // The extra byte keeps an empty string's text from being null, since check takes a null text to
  // mean that the object is no string.
  char* text = malloc(count + 1);
  for (int i = 0; i < count; ++i) text[i] = (char)(model_count + i);
  Value value = {0};
  (void)A_VCOPY(A_string_view(text, count / 2), value.data.string, A68_CHAR);
  // The string is built in two parts so that appending is tried as well as copying: 7 characters
  // are copied as 3 and appended as 4.
  A_VC_PLUSAB(value.data.string, A_string_view(text + count / 2, count - count / 2));
  return describe(value, (Model){string, count, .text = text});
}

static Value make(enum Kind kind) {
  if (kind == string) return make_string();
  Value value = {0};
  int count = kind == record ? record_fields : kind == closure ? 1 : any_length(3000);
  if (kind == record) value.data.record = A_HEAP(Record);
  if (kind == closure) A_MARKED_CLOSURE(value.data.closure, captured, Environment);
  if (kind == row) {
    value.data.row.dim[0] = A_dimension(count, 1);
    A_R1HEAP(Value, value.data.row);
  }
  // The cleared children say that each new field or element is the empty object, so the heap must
  // hand out cleared memory to agree.
  return describe(value, (Model){kind, count, .children = calloc(count + 1, sizeof(int))});
}

static Value slice(Value whole) {
  Model model = models[whole.id];
  // Lower runs from 1 to count + 1 and upper from lower - 1 to count, so the slice may be empty:
  // with count 4, lower 5 leaves only upper 4.
  int lower = 1 + below(model.count + 1), upper = lower - 1 + below(model.count - lower + 2);
  Value part = {0};
  if (model.kind == row) {
    A_R1TRIM(part.data.row, whole.data.row,
             TRIM(part.data.row, 0, whole.data.row, 0, lower, upper));
    model.children += lower - 1;
  } else {
    A_VTRIM(part.data.string, whole.data.string,
            A_VTSCRIPT(&part.data.string.upb, whole.data.string.upb, lower, upper));
    model.text += lower - 1;
  }
  model.count = upper - lower + 1;
  return describe(part, model);
}

// A place in the graph and the same place in the model.
typedef struct Place {
  Value* value;
  int* id;
} Place;

// Starts at a random root and goes one level deeper with 7 chances in 8, moving through the heap
// and the model together. It stops early at an object without children.
static Place wander(void) {
  int k = below(root_count);
  Place place = {&roots[k], &root_ids[k]};
  while (below(8)) {
    CHECK(place.value->id == *place.id);
    Model* model = &models[*place.id];
    if (!model->children || !model->count) break;
    k = below(model->count);
    place = (Place){child(*place.value, k), &model->children[k]};
  }
  return place;
}

static void step(void) {
  Value value = *wander().value;
  // Three times in four a new object is made. Otherwise the value found is stored again, as a
  // slice if it is a row or string, which gives shared objects and cycles.
  if (below(4)) {
    value = make(record + below(kinds - record));
  } else if (value.mode == row || value.mode == string) {
    value = slice(value);
  }
  Place place = wander();
  *place.value = value;
  *place.id = value.id;
}

static void check(Value value, int id, int round) {
  Model* model = &models[id];
  CHECK(value.id == id && value.mode == (int)model->kind);
  // Marking the object before its children are visited ends the walk on cycles. Steps count from
  // 1, so the cleared mark never matches a first visit.
  if (model->visited == round) return;
  model->visited = round;
  if (model->text) CHECK(A_VC_EQ(value.data.string, A_string_view(model->text, model->count)));
  for (int k = 0; model->children && k < model->count; ++k) {
    check(*child(value, k), model->children[k], round);
  }
}

int main(int argc, char** argv) {
  A_GC_STARTUP(argc);
  state = strtoull(argv[1], NULL, 10);
  int steps = atoi(argv[2]);
  // A step makes at most one object, so this holds them all and the empty one.
  models = calloc(steps + 1, sizeof *models);
  Agc_param("SET MIN HEAP SIZE", 50000);
  for (int i = 1; i <= steps; ++i) {
    step();
    // Checks come at each multiple of check_every and after the last step: 10000 steps give five.
    if (i % check_every && i < steps) continue;
    for (int k = 0; k < root_count; ++k) check(roots[k], root_ids[k], i);
  }
  return 0;
}
