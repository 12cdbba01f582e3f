/*
 * Builds a form-data tree from a root component and the components it owns, and can render that
 * tree as text. TTreeWriter indexes every owned component under its parent once, in its
 * constructor. Node then recurses from the root, filling each node's name, registered class name
 * and properties before its children. Properties walks an object's registered property list, skips
 * values that are not stored or that equal their defaults, and flattens nested objects into dotted
 * names. Ordinal kinds go to Ordinal, which renders them as identifiers, sets or integers. An
 * unregistered class or an ordinal value that cannot be written raises EWriteError.
 */
#include "platform/streaming/Writer.h"

#include <map>
#include <vector>

#include "platform/base/Exceptions.h"
#include "platform/streaming/ClassRegistry.h"
#include "platform/streaming/ColorIdents.h"
#include "platform/streaming/FormText.h"

namespace {

class TTreeWriter {
 public:
  // Components are bucketed in Components(i) order, so each child list keeps creation order. A
  // component whose parent is null or outside the tree is filed under the root, so every owned
  // component appears somewhere.
  explicit TTreeWriter(TComponent* root) : root_(root), registry_(ClassRegistry()) {
    for (int i = 0; i < root->ComponentCount(); ++i) {
      TComponent* c = root->Components(i);
      TComponent* parent = Info(*c).ParentOf(*c);
      // Only parents that are part of this tree can hold a child in the text.
      bool inTree = parent != nullptr && (parent == root || parent->Owner() == root);
      children_[inTree ? parent : root].push_back(c);
    }
  }

  TFormNode Node(TComponent& c) {
    TFormNode node;
    node.Name = c.Name();
    node.ClassName = Info(c).Name();
    // Starts with an empty prefix. The component is passed as owner only so that error text can
    // name it.
    Properties(c, "", c, node.Properties);
    // operator[] yields an empty list for a component with no children, which ends the recursion.
    for (TComponent* child : children_[&c]) node.Children.push_back(Node(*child));
    return node;
  }

 private:
  // Every object whose properties are written, nested ones included, must be registered, or the
  // whole write fails.
  const TClassInfo& Info(const TPersistent& o) const {
    const TClassInfo* info = registry_.ClassOf(o);
    if (info == nullptr) throw EWriteError("class " + o.ClassName() + " is not registered for form data");
    return *info;
  }

  void Properties(TPersistent& object, const std::string& prefix, TComponent& owner, std::vector<TFormProperty>& out) {
    for (const TPropInfo* prop : Info(object).Properties()) {
      // A property without StoredWhen is always considered.
      if (prop->StoredWhen && !prop->StoredWhen(object)) continue;
      const std::string name = prefix + prop->Name;
      TFormValue v;
      switch (prop->Kind) {
        case pkInteger:
        case pkBoolean:
        case pkEnumeration:
        case pkSet:
        case pkColor: {
          std::int64_t value = prop->GetOrd(object);
          // Skipped only when the value equals OrdDefault and also equals OrdInitial if that is
          // set. For example, with default 0, initial 5 and value 0, the property is still
          // written.
          if (prop->OrdDefault && value == *prop->OrdDefault && (!prop->OrdInitial || value == *prop->OrdInitial))
            continue;
          v = Ordinal(*prop, value, owner, name);
          break;
        }
        case pkString: {
          std::string value = prop->GetStr(object);
          if (prop->StrDefault && value == *prop->StrDefault) continue;
          v.Kind = TFormValue::fvString;
          v.Text = std::move(value);
          break;
        }
        case pkObject:
          // The nested object adds no entry of its own. Its properties join the same list under
          // "name.", for example "Font." followed by the nested name, so a null object writes
          // nothing.
          if (TPersistent* nested = prop->GetObject(object)) Properties(*nested, name + ".", owner, out);
          continue;
        case pkBinary: {
          auto data = prop->GetBinary(object);
          if (!data) continue;
          v.Kind = TFormValue::fvBinary;
          v.Text = std::move(data->ClassName);
          v.Bytes = std::move(data->Bytes);
          break;
        }
        case pkEvent:
          v.Kind = TFormValue::fvIdent;
          v.Text = prop->GetStr(object);
          // An event with no handler name is omitted.
          if (v.Text.empty()) continue;
          break;
        case pkComponent: {
          TComponent* c = prop->GetComponent(object);
          // A component of another form cannot be named here.
          if (c == nullptr || c->Name().empty() || (c != root_ && c->Owner() != root_)) continue;
          v.Kind = TFormValue::fvIdent;
          v.Text = c->Name();
          break;
        }
      }
      out.push_back({name, std::move(v), 0});
    }
  }

  TFormValue Ordinal(const TPropInfo& prop, std::int64_t value, TComponent& owner, const std::string& name) {
    TFormValue v;
    v.Kind = TFormValue::fvIdent;
    // The message names the owner and the full dotted property name.
    auto bad = [&] {
      throw EWriteError(owner.Name() + "." + name + ": value " + std::to_string(value) + " cannot be written");
    };
    switch (prop.Kind) {
      case pkBoolean:
        v.Text = value != 0 ? "True" : "False";
        break;
      case pkEnumeration:
        if (value < 0 || value >= static_cast<std::int64_t>(prop.Enum->Names.size())) bad();
        v.Text = prop.Enum->Names[static_cast<std::size_t>(value)];
        break;
      case pkSet:
        v.Kind = TFormValue::fvSet;
        // Each set bit i becomes the i-th enumeration name, in ascending bit order. For example,
        // value 5 (bits 0 and 2) gives Names[0], Names[2]. The unsigned cast lets bit 63 of a
        // negative value be tested, and any bit beyond the name list throws.
        for (std::size_t i = 0; i < 64; ++i) {
          if ((static_cast<std::uint64_t>(value) >> i & 1) == 0) continue;
          if (i >= prop.Enum->Names.size()) bad();
          v.Items.push_back(prop.Enum->Names[i]);
        }
        break;
      case pkColor:
        // A color without an identifier is written as an integer flagged Hex.
        if (const char* ident = ColorToIdent(static_cast<TColor>(value))) {
          v.Text = ident;
        } else {
          v.Kind = TFormValue::fvInteger;
          v.Integer = value;
          v.Hex = true;
        }
        break;
      default:
        // Plain integers use the property's identifier map when it knows the value, and otherwise
        // stay numeric.
        if (const std::string* ident = prop.Idents ? prop.Idents->NameOf(value) : nullptr) {
          v.Text = *ident;
        } else {
          v.Kind = TFormValue::fvInteger;
          v.Integer = value;
        }
        break;
    }
    return v;
  }

  TComponent* root_;
  TClassRegistry& registry_;
  std::map<TComponent*, std::vector<TComponent*>> children_;
};

}  // namespace

TFormNode WriteComponentTree(TComponent* Root) { return TTreeWriter(Root).Node(*Root); }

std::string WriteComponentToText(TComponent* Root) { return FormTreeToText(WriteComponentTree(Root)); }
