/*
 * Reads a parsed form tree into an existing root component and the children the tree creates.
 * ReadRootComponent checks the root's class, marks it loading and reading, and calls the root's
 * ReadState, which calls back into ReadData. ReadData applies the properties of the node on top of
 * FStack, and ReadChild creates each child, pushes its node and calls the child's ReadState in
 * turn. Component references wait in FFixups until every component exists. On an exception, Undo
 * clears the fields that were set and deletes the created components before the exception is
 * passed on.
 */
#include "platform/streaming/Reader.h"

#include "platform/streaming/ColorIdents.h"
#include "platform/streaming/FormError.h"
#include "platform/streaming/FormParser.h"
#include "platform/streaming/NameCompare.h"

using pipsnip::detail::SameName;
using pipsnip::detail::ThrowReadError;

namespace {

// These words fill "expected ..., found ..." messages; the return after the switch covers a kind
// outside the enumeration.
const char* KindName(TFormValue::TKind kind) {
  switch (kind) {
    case TFormValue::fvInteger: return "a number";
    case TFormValue::fvIdent: return "a name";
    case TFormValue::fvString: return "a string";
    case TFormValue::fvSet: return "a set";
    case TFormValue::fvBinary: return "a binary block";
    case TFormValue::fvInclude: return "an include";
  }
  return "a value";
}

// Gives a name such as Button1.Caption; an instance without a name gives only the property.
std::string QualifiedName(const TComponent& instance, const std::string& property) {
  return instance.Name().empty() ? property : instance.Name() + "." + property;
}

}  // namespace

// FTree is held by reference, so the tree must outlive the reader; both text entry points keep it
// in a local for the whole read.
TFormReader::TFormReader(const TFormNode& tree) : FTree(tree), FRegistry(ClassRegistry()) {}

TFormReader::~TFormReader() = default;

void TFormReader::ReadRootComponent(TComponent* Root) {
  // The root may be of a class derived from the declared one, so text for TForm can read into a
  // TForm descendant; an unregistered root class fails here too.
  const TClassInfo* declared = FRegistry.Find(FTree.ClassName);
  if (declared == nullptr) ThrowReadError(FTree.Line, {}, "unknown class " + FTree.ClassName);
  FRootClass = FRegistry.ClassOf(*Root);
  if (FRootClass == nullptr || !FRootClass->InheritsFrom(declared))
    ThrowReadError(FTree.Line, {}, "the definition is for " + FTree.ClassName + ", not " + Root->ClassName());
  FRoot = Root;
  // FCreated starts again with the root as its only element; Undo skips the root when it deletes.
  FCreated.assign(1, Root);
  SetState(Root, csLoading, true);
  SetState(Root, csReading, true);
  try {
    // The root is renamed only when the text gives a different name; a failing SetName is reported
    // as property Name at the object's line.
    if (!FTree.Name.empty() && FTree.Name != Root->Name()) {
      try {
        Root->SetName(FTree.Name);
      } catch (const Exception& e) {
        ThrowReadError(FTree.Line, "Name", e.Message());
      }
    }
    // The node is pushed before ReadState, so the root's ReadData call finds it on top.
    FStack.push_back(&FTree);
    Root->ReadState(*this);
    FStack.pop_back();
    // References are resolved after the whole tree has been read, and before csReading is cleared
    // and Loaded runs, so Loaded sees them set.
    ResolveFixups();
    for (TComponent* c : FCreated) SetState(c, csReading, false);
    // Loaded may create or delete components of its own: walk a copy.
    for (TComponent* c : std::vector<TComponent*>(FCreated)) c->Loaded();
  } catch (...) {
    // The caller gets the exception only after every created component is deleted and the root's
    // flags are cleared.
    Undo();
    throw;
  }
  FCreated.clear();
  FFieldsSet.clear();
}

void TFormReader::Undo() noexcept {
  // Fields are cleared first so that none of them points at a component that is deleted below.
  for (const TFieldInfo* f : FFieldsSet) f->Set(*FRoot, nullptr);
  FFieldsSet.clear();
  // Newest first, so that a parent outlives its children.
  for (auto it = FCreated.rbegin(); it != FCreated.rend(); ++it)
    if (*it != FRoot) delete *it;
  FCreated.clear();
  SetState(FRoot, csLoading, false);
  SetState(FRoot, csReading, false);
  FStack.clear();
  FFixups.clear();
}

void TFormReader::ReadData(TComponent* Instance) {
  // ReadData only works inside a ReadState started by this reader, which pushes the node first.
  if (FStack.empty()) throw EReadError("ReadData called outside of reading form data");
  const TFormNode& node = *FStack.back();
  for (const TFormProperty& p : node.Properties) ReadProperty(*Instance, p);
  for (const TFormNode& child : node.Children) ReadChild(*Instance, child);
}

void TFormReader::ReadChild(TComponent& parent, const TFormNode& node) {
  const TClassInfo* info = FRegistry.Find(node.ClassName);
  if (info == nullptr) ThrowReadError(node.Line, {}, "unknown class " + node.ClassName);
  if (!info->CanCreate()) ThrowReadError(node.Line, {}, "class " + node.ClassName + " cannot be created");
  TComponent* child = nullptr;
  try {
    // Each child is owned by the root whatever its nesting; its parent is the enclosing node's
    // component. It enters FCreated at once, so Undo deletes it even if SetName or SetParentOf
    // then throws.
    child = info->Create(FRoot);
    FCreated.push_back(child);
    SetState(child, csLoading, true);
    SetState(child, csReading, true);
    child->SetName(node.Name);
    info->SetParentOf(*child, parent);
  } catch (const Exception& e) {
    ThrowReadError(node.Line, node.Name, e.Message());
  }
  // A published root field with the child's name is set and recorded, so Undo can clear it again.
  if (const TFieldInfo* field = FRootClass->FindField(node.Name)) {
    if (!field->Set(*FRoot, child))
      ThrowReadError(node.Line, node.Name, "the form's field " + field->Name + " is not of class " + node.ClassName);
    FFieldsSet.push_back(field);
  }
  FStack.push_back(&node);
  try {
    child->ReadState(*this);
  } catch (const EReadError&) {
    throw;
  } catch (const Exception& e) {
    ThrowReadError(node.Line, node.Name, e.Message());
  }
  FStack.pop_back();
}

void TFormReader::ReadProperty(TComponent& instance, const TFormProperty& p) {
  const std::string qualified = QualifiedName(instance, p.Name);
  TPersistent* target = &instance;
  std::size_t start = 0;
  // Walks a dotted name one part at a time, looking each part up on the current target's class.
  // For Font.Name on Button1, Font must be a pkObject property, GetObject gives the font, and Name
  // is then looked up on the font's class and set.
  for (;;) {
    std::size_t dot = p.Name.find('.', start);
    std::string part = p.Name.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    const TClassInfo* info = FRegistry.ClassOf(*target);
    if (info == nullptr) ThrowReadError(p.Line, qualified, "class " + target->ClassName() + " is not registered");
    const TPropInfo* prop = info->FindProperty(part);
    if (prop == nullptr) ThrowReadError(p.Line, qualified, "unknown property " + part + " of " + info->Name());
    if (dot == std::string::npos) {
      SetValue(*target, *prop, p.Value, p.Line, qualified);
      return;
    }
    if (prop->Kind != pkObject) ThrowReadError(p.Line, qualified, part + " has no properties of its own");
    target = prop->GetObject(*target);
    if (target == nullptr) ThrowReadError(p.Line, qualified, part + " is not assigned");
    start = dot + 1;
  }
}

void TFormReader::SetValue(TPersistent& target, const TPropInfo& prop, const TFormValue& v, int line,
                           const std::string& qualified) {
  // fail raises EReadError with the property's line and qualified name; setOrdinal rejects values
  // outside Min..Max, which default to the 32-bit range.
  auto fail = [&](const std::string& message) { ThrowReadError(line, qualified, message); };
  auto expect = [&](TFormValue::TKind kind, const char* what) {
    if (v.Kind != kind) fail(std::string("expected ") + what + ", found " + KindName(v.Kind));
  };
  auto setOrdinal = [&](std::int64_t value) {
    if (value < prop.Min || value > prop.Max)
      fail("value " + std::to_string(value) + " out of range " + std::to_string(prop.Min) + ".." + std::to_string(prop.Max));
    prop.SetOrd(target, value);
  };
  try {
    switch (prop.Kind) {
      case pkInteger:
        // An integer property with an ident map also takes a name, so Charset = GREEK_CHARSET
        // reads as 161 and is then range-checked.
        if (v.Kind == TFormValue::fvIdent && prop.Idents != nullptr) {
          auto value = prop.Idents->ValueOf(v.Text);
          if (!value) fail("unknown name " + v.Text);
          setOrdinal(*value);
        } else {
          expect(TFormValue::fvInteger, "a number");
          setOrdinal(v.Integer);
        }
        break;
      case pkBoolean:
        expect(TFormValue::fvIdent, "True or False");
        // True and False match in any letter case and are set as 1 and 0 without a range check.
        if (SameName(v.Text, "True")) {
          prop.SetOrd(target, 1);
        } else if (SameName(v.Text, "False")) {
          prop.SetOrd(target, 0);
        } else {
          fail("expected True or False, found " + v.Text);
        }
        break;
      case pkEnumeration: {
        expect(TFormValue::fvIdent, ("a value of " + prop.Enum->TypeName).c_str());
        // The ordinal is the name's index in the enumeration, so alClient reads as 5.
        int index = prop.Enum->IndexOf(v.Text);
        if (index < 0) fail(v.Text + " is no value of " + prop.Enum->TypeName);
        prop.SetOrd(target, index);
        break;
      }
      case pkSet: {
        expect(TFormValue::fvSet, "a set");
        std::int64_t bits = 0;
        for (const std::string& item : v.Items) {
          int index = prop.Enum->IndexOf(item);
          if (index < 0) fail(item + " is no value of " + prop.Enum->TypeName);
          // Each member sets the bit of its index: [akLeft, akRight] gives 1 | 4 = 5; a repeated
          // member changes nothing.
          bits |= std::int64_t{1} << index;
        }
        prop.SetOrd(target, bits);
        break;
      }
      case pkColor:
        // A colour name bypasses Min and Max; only a number goes through the range check.
        if (v.Kind == TFormValue::fvIdent) {
          auto color = IdentToColor(v.Text);
          if (!color) fail("unknown colour " + v.Text);
          prop.SetOrd(target, *color);
        } else {
          expect(TFormValue::fvInteger, "a colour");
          setOrdinal(v.Integer);
        }
        break;
      case pkString:
        expect(TFormValue::fvString, "a string");
        prop.SetStr(target, v.Text);
        break;
      case pkObject:
        fail(prop.Name + " is an object: set its properties (" + prop.Name + ".Name = ...)");
        break;
      case pkBinary:
        if (v.Kind == TFormValue::fvInclude) fail("include \"" + v.Items.front() + "\" is resolved only when the program is built");
        expect(TFormValue::fvBinary, "a binary block");
        // Bytes that last as long as the process, as compiled-in ones do, are marked Lasting; any
        // others are lent for the setter's call only.
        prop.SetBinary(target, TBinaryView{v.Text, v.Bytes.View(),
                                           v.Bytes.IsLasting() ? TByteLife::Lasting : TByteLife::Lent});
        break;
      case pkEvent: {
        expect(TFormValue::fvIdent, "a handler name");
        // Handlers are looked up on the root's class and bound to the root, and the handler's
        // event type must equal the property's exactly.
        const THandlerInfo* handler = FRootClass->FindHandler(v.Text);
        if (handler == nullptr) fail("handler " + v.Text + " is not a published method of " + FRootClass->Name());
        if (*handler->EventType != *prop.EventType) fail("handler " + v.Text + " does not fit the event " + prop.Name);
        prop.SetEvent(target, handler->Bind(*FRoot));
        break;
      }
      case pkComponent:
        expect(TFormValue::fvIdent, "a component name");
        // Later components may be named: resolved once all exist.
        FFixups.push_back({&target, &prop, v.Text, line, qualified});
        break;
    }
  } catch (const EReadError&) {
    throw;
  } catch (const Exception& e) {
    fail(e.Message());
  }
}

void TFormReader::ResolveFixups() {
  for (const TFixup& f : FFixups) {
    TComponent* c = nullptr;
    // nil, in any letter case, clears the reference; the root's own name gives the root, and any
    // other name is looked up through the root's FindComponent.
    if (!SameName(f.Name, "nil")) {
      c = SameName(f.Name, FRoot->Name()) ? FRoot : FRoot->FindComponent(f.Name);
      if (c == nullptr) ThrowReadError(f.Line, f.Property, "no component named " + f.Name);
    }
    try {
      if (!f.Prop->SetComponent(*f.Target, c)) ThrowReadError(f.Line, f.Property, f.Name + " is of the wrong class");
    } catch (const EReadError&) {
      throw;
    } catch (const Exception& e) {
      ThrowReadError(f.Line, f.Property, e.Message());
    }
  }
  FFixups.clear();
}

void ReadComponentFromText(TComponent* Root, std::string_view text) {
  TFormNode tree = ParseFormText(text);
  TFormReader(tree).ReadRootComponent(Root);
}

// The new root has no owner. If the read fails, the unique_ptr deletes it, because Undo never
// deletes the root.
std::unique_ptr<TComponent> CreateComponentFromText(std::string_view text) {
  TFormNode tree = ParseFormText(text);
  const TClassInfo* info = ClassRegistry().Find(tree.ClassName);
  if (info == nullptr) ThrowReadError(tree.Line, {}, "unknown class " + tree.ClassName);
  if (!info->CanCreate()) ThrowReadError(tree.Line, {}, "class " + tree.ClassName + " cannot be created");
  std::unique_ptr<TComponent> root(info->Create(nullptr));
  TFormReader(tree).ReadRootComponent(root.get());
  return root;
}
