// dzthost layers: loads a project as dzthost uvalue does, edits the layer tree
// of the layered component a code names as the layer view would, prints its
// layer table and its U-value after the check, and saves it when asked.

#include "base/host/OutputPane.h"
#include "elements/CBaustoffElement.h"
#include "elements/CBauteilElement.h"
#include "host/HostArgs.h"
#include "host/HostComponents.h"
#include "model/element/ElementIdRegistry.h"
#include "model/project/CProjekt.h"
#include "platform/core/Utf.h"
#include "platform/sys/Path.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace dzthost {

namespace {

// Shown when FILE or --code is missing. A word that fits nowhere gets a message of its own
// instead, without this text.
constexpr const char* kUsage = "usage: dzthost layers FILE --code CODE [--thickness ROW=M] [--width ROW=M] "
                               "[--remove ROW] [--insert ROW:before|after:stack|division:MATERIAL-ID] "
                               "[--fit-air ROW=M] [--alternative ROW=NAME]... [--save OUT]\n";

// One edit as it was typed. The argument stays text until apply reads it, because its row label
// has to be looked up in the tree as the earlier operations left it.
struct Operation {
    std::string option;
    std::string argument;
};

// The options listed here take one value and are queued for apply. A new edit needs an entry here,
// a branch in apply and a word in kUsage.
bool isOperation(const std::string& option)
{
    for (const char* known : { "--thickness", "--width", "--remove", "--insert", "--fit-air", "--alternative" }) {
        if (option == known)
            return true;
    }
    return false;
}

std::string text(const CString& value)
{
    return dzt::toUtf8(value.view());
}

// The rows as the report numbers them: "n" for a top-level layer, "p-n" for the parts of row p.
void collectRows(CBauteilSchicht& layer, const std::string& prefix,
    std::vector<std::pair<std::string, CBauteilSchicht*>>& rows, int depth)
{
    // Bounds the recursion: the children of the root are collected at depth 0, and whatever lies
    // deeper than depth 200 is left out without a message.
    if (depth > 200)
        return;
    int number = 0;
    for (const auto& sub : layer.bsch) {
        // Just one arm of the choice runs, so number grows by one per layer. The second part of
        // row "3" becomes "3-2", and the first part of that one "3-2-1".
        const std::string label = prefix.empty() ? std::to_string(++number) : prefix + '-' + std::to_string(++number);
        rows.emplace_back(label, sub.get());
        collectRows(*sub, label, rows, depth + 1);
    }
}

// Lists a row before its parts, depth first; the root itself gets no row, and a component without
// a root gives an empty list. The pointers still belong to the tree, so fetch the list again after
// an insert or a remove.
std::vector<std::pair<std::string, CBauteilSchicht*>> rowsOf(CBauteilElementB& component)
{
    std::vector<std::pair<std::string, CBauteilSchicht*>> rows;
    if (component.rootLayer)
        collectRows(*component.rootLayer, "", rows, 0);
    return rows;
}

// Numbers the tree anew on each call, so a label means the row as it stands after the operations
// before it, not as in the loaded file. A row that is found also proves that rootLayer is set,
// which apply counts on when it inserts or removes.
CBauteilSchicht* findRow(CBauteilElementB& component, const std::string& label)
{
    for (const auto& [row, layer] : rowsOf(component)) {
        if (row == label)
            return layer;
    }
    return nullptr;
}

// Splits "ROW=VALUE"; false when there is no '='.
bool splitAssignment(const std::string& argument, std::string& row, std::string& value)
{
    // The first '=' splits, so "2=a=b" gives row "2" and value "a=b". An empty row or value still
    // answers true and is left to the caller's own checks.
    const std::size_t eq = argument.find('=');
    if (eq == std::string::npos)
        return false;
    row = argument.substr(0, eq);
    value = argument.substr(eq + 1);
    return true;
}

// Runs one operation: 1 answered true, 0 answered false, -1 with the message printed
// (an argument that cannot be read or a row that is not there).
int apply(CBauteilElementB& component, const Operation& op)
{
    const std::string& option = op.option;
    const std::string& argument = op.argument;
    // Returns the -1 of apply, so a branch can print its reason and leave in one statement.
    auto fail = [&](const std::string& why) {
        std::fprintf(stderr, "dzthost layers: %s %s: %s\n", option.c_str(), argument.c_str(), why.c_str());
        return -1;
    };
    std::string row = argument;
    std::string value;
    if (option == "--insert") {
        const std::size_t first = argument.find(':');
        // A missing first colon is carried on as npos, so the one test below covers both colons.
        const std::size_t second = first == std::string::npos ? first : argument.find(':', first + 1);
        if (second == std::string::npos)
            return fail("expected ROW:before|after:stack|division:MATERIAL-ID");
        // For "2:before:stack:17" the colons lie at 1, 8 and 14: the row is "2", the side the 6
        // characters from 2, the direction the 5 from 9, and the id the rest from 15.
        row = argument.substr(0, first);
        const std::string side = argument.substr(first + 1, second - first - 1);
        const std::size_t third = argument.find(':', second + 1);
        if (third == std::string::npos)
            return fail("expected ROW:before|after:stack|division:MATERIAL-ID");
        const std::string direction = argument.substr(second + 1, third - second - 1);
        long id = 0;
        if ((side != "before" && side != "after") || (direction != "stack" && direction != "division"))
            return fail("expected ROW:before|after:stack|division:MATERIAL-ID");
        // The upper limit is the largest value that the int materialId can take, so the cast
        // further down loses nothing.
        if (!parseLong(argument.substr(third + 1), id) || id < 0 || id > 0x7FFFFFFFL)
            return fail("the material id is no element id");
        // Id 0 skips the lookup and gives a layer with materialId 0. For other ids the cast yields
        // null both when no element has the id and when the element is not a material, so both
        // cases share one message.
        if (id != 0 && !dynamic_cast<CBaustoffElement*>(getElementById(static_cast<DWORD>(id))))
            return fail("no material has the id " + std::to_string(id));
        CBauteilSchicht* target = findRow(component, row);
        if (!target)
            return fail("no layer row '" + row + "'");
        auto layer = std::make_unique<CBauteilSchicht>();
        layer->materialId = static_cast<int>(id);
        // The layer is passed as the unique_ptr itself. If insertLayer refuses and leaves it
        // filled, the new layer is freed on return.
        return component.rootLayer->insertLayer(target, layer, direction == "division", side == "before") ? 1 : 0;
    }
    // --remove has a bare row as its argument, which row already holds from its initialisation
    // above.
    if (option != "--remove" && !splitAssignment(argument, row, value))
        return fail("expected ROW=VALUE");
    CBauteilSchicht* layer = findRow(component, row);
    // The row is looked up before the value is read, so with both wrong the message names the row.
    if (!layer)
        return fail("no layer row '" + row + "'");
    if (option == "--remove")
        return component.rootLayer->removeLayer(layer) ? 1 : 0;
    if (option == "--alternative") {
        const std::u16string name = dzt::fromUtf8(value);
        return layer->switchAlternative(name.c_str(), 0) ? 1 : 0;
    }
    double metres = 0;
    if (!parseDouble(value, metres))
        return fail("'" + value + "' is no number");
    if (option == "--thickness")
        return layer->setThickness(metres) ? 1 : 0;
    if (option == "--width")
        return layer->setWidth(metres) ? 1 : 0;
    // --fit-air needs no test of its own: the other options that isOperation lets through have
    // returned by now.
    return layer->fitAirGap(metres) ? 1 : 0;
}

} // namespace

// Returns 2 for arguments that cannot be used, 1 when the component cannot be opened or the
// project not saved, and otherwise 0. A refused operation is reported on stdout and does not
// change the result.
int runLayers(const std::vector<std::string>& args)
{
    std::string file;
    std::string code;
    std::string out;
    std::vector<Operation> operations;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // An option that is the last word has no value, fails these tests and ends as an
        // unexpected argument. A repeated --code or --save replaces the earlier one, while
        // operations add up in their order.
        if (a == "--code" && i + 1 < args.size()) {
            code = args[++i];
        } else if (a == "--save" && i + 1 < args.size()) {
            out = args[++i];
        } else if (isOperation(a) && i + 1 < args.size()) {
            operations.push_back({ a, args[++i] });
        } else if (file.empty() && !a.empty() && a[0] != '-') {
            file = a;
        } else {
            std::fprintf(stderr, "dzthost layers: unexpected argument '%s'\n", a.c_str());
            return 2;
        }
    }
    if (file.empty() || code.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    auto* component = openLayeredComponent("layers", file, code);
    if (!component)
        return 1;
    for (const Operation& op : operations) {
        // A negative result ends the run before the table and the save, so edits already made to
        // the loaded project are not written by this command. A refusal lets the next operation go
        // on.
        const int result = apply(*component, op);
        if (result < 0)
            return 2;
        if (result == 0)
            std::printf("%s %s: refused\n", op.option.c_str(), op.argument.c_str());
    }
    component->registerMaterialUsers();

    // The load leaves the pane to the active module; the check's entries show whatever their module.
    const bool showAll = dzt::host::outputShowAllModules();
    setOutputShowAllModules(1);
    component->checkElement(0);
    // Puts back the setting read before the check, so the change lasts for this one checkElement
    // call.
    setOutputShowAllModules(showAll ? 1 : 0);

    // The rows are numbered afresh here, so the labels may differ from those used in the
    // operations.
    for (const auto& [row, layer] : rowsOf(*component)) {
        CString line;
        line.Format(u"%s\t%d\t%s\t%.4f\t%.4f", CString(dzt::fromUtf8(row)), layer->type, layer->getMaterialName(),
            layer->getThickness(), layer->getWidth());
        std::printf("%s\n", text(line).c_str());
    }
    // The project's precision gives the digits after the point: with 2, a value of 0.2449 is
    // printed as 0.24.
    const int decimals = getCurrentProjekt()->getPrecision();
    std::printf("U\t%.*f\n", decimals, component->uValue);
    // Flushed before the save, so the table comes ahead of a save error when both streams go to
    // the same place.
    std::fflush(stdout);

    if (!out.empty()) {
        const std::u16string target = dzt::sys::fromFsName(out);
        if (!getCurrentProjekt()->saveProjectFile(target.c_str())) {
            std::fprintf(stderr, "dzthost layers: %s: the project was not saved\n", out.c_str());
            return 1;
        }
    }
    return 0;
}

} // namespace dzthost
