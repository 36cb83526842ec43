// The compiled-in tables. Everything here is built once at program start and never changes.
#include "demo/Tables.h"

#include <set>

namespace {

// Written order of the table; the map sorts it.
constexpr std::string_view shaderProgramNames[] = {
#include "demo/ShaderList.inc"
};

std::vector<ShaderTableEntry> writtenShaderRows() {
    std::vector<ShaderTableEntry> rows;
    for (std::string_view program : shaderProgramNames) rows.push_back(shaderEntry(program));
    return rows;
}

using NameLists = std::pair<std::vector<std::string>, std::vector<std::string>>;

std::vector<std::string> uniqueNames(const ShaderTable& table, std::vector<std::string> NameLists::*side) {
    std::vector<std::string> names;
    std::set<std::string> seen;
    for (const auto& [program, lists] : table) {
        for (const std::string& name : lists.*side) {
            if (seen.insert(name).second) names.push_back(name);
        }
    }
    return names;
}

}  // namespace

ShaderTableEntry shaderEntry(std::string_view program) {
    return {program, {std::string(program)}, {std::string(program)}};
}

ShaderTable makeShaderTable(const std::vector<ShaderTableEntry>& rows) {
    ShaderTable table;
    for (const ShaderTableEntry& row : rows) {
        table.insert_or_assign(std::string(row.ste_program), NameLists{row.ste_vertex, row.ste_fragment});
    }
    return table;
}

std::vector<std::string> vertexNamesOf(const ShaderTable& table) { return uniqueNames(table, &NameLists::first); }

std::vector<std::string> fragmentNamesOf(const ShaderTable& table) { return uniqueNames(table, &NameLists::second); }

// Defined in this order in one file, so each is built after what it is made from.
const ShaderTable shaderTable = makeShaderTable(writtenShaderRows());
const std::vector<std::string> vertexShaderNames = vertexNamesOf(shaderTable);
const std::vector<std::string> fragmentShaderNames = fragmentNamesOf(shaderTable);

const std::vector<std::string> textureFiles = {
#include "demo/PictureList.inc"
};

const std::vector<std::string> noiseCubeFaces(6, "Data/noise_4516.jpg");
