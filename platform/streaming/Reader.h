#pragma once
// Reads form data into components. The root component exists already (a form under
// construction); every other component is created from its class, owned by the root, given
// its name and its parent, and read through its own ReadState while it is loading. Events
// are bound to the root's published handlers by name, component references are resolved
// once every component exists, and Loaded runs on every component in creation order.
// Any failure raises EReadError naming the line and the property, after deleting every
// component the reading created.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/streaming/ClassRegistry.h"
#include "platform/streaming/FormTree.h"
#include "platform/ui/Filer.h"

class TFormReader : public TReader {
 public:
  explicit TFormReader(const TFormNode& tree);
  ~TFormReader() override;

  // Root must be of the tree's root class or a class derived from it.
  void ReadRootComponent(TComponent* Root);
  void ReadData(TComponent* Instance) override;

 private:
  struct TFixup {
    TPersistent* Target;
    const TPropInfo* Prop;
    std::string Name;
    int Line;
    std::string Property;
  };

  void ReadProperty(TComponent& instance, const TFormProperty& p);
  void SetValue(TPersistent& target, const TPropInfo& prop, const TFormValue& v, int line, const std::string& qualified);
  void ReadChild(TComponent& parent, const TFormNode& node);
  void ResolveFixups();
  void Undo() noexcept;

  const TFormNode& FTree;
  TClassRegistry& FRegistry;
  TComponent* FRoot = nullptr;
  const TClassInfo* FRootClass = nullptr;
  std::vector<const TFormNode*> FStack;
  std::vector<TComponent*> FCreated;  // in creation order, the root first
  std::vector<const TFieldInfo*> FFieldsSet;
  std::vector<TFixup> FFixups;
};

// Parses text and reads it into Root.
void ReadComponentFromText(TComponent* Root, std::string_view text);
// Parses text, creates its root component (without owner) from its class and reads it.
std::unique_ptr<TComponent> CreateComponentFromText(std::string_view text);
