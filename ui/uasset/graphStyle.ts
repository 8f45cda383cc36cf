// How each kind of graph node, pin and status looks, and the titles shown on nodes.
import type { GraphNode, GraphPin } from "./assetApi";

export type NodeKind =
  | "event" | "function" | "pure" | "cast" | "terminator" | "operator" | "latent" | "macro"
  | "variableGet" | "variableSet" | "flow" | "anim" | "knot" | "comment" | "neutral";
export type NodeShape = "titled" | "compact" | "pill" | "dot" | "comment";

export interface NodeStyle {
  kind: NodeKind;
  title: string;
  titleText: string;
  shape: NodeShape;
  clock?: boolean;
}

export const GRAPH_COLORS = {
  background: "#262626",
  gridMinor: "#1f1f1f",
  gridMajor: "#161616",
  nodeBody: "#151518",
  nodeOutline: "#000000",
  pinLabel: "#9a9a9a",
  added: "#3fb950",
  removed: "#f85149",
  modified: "#d29922",
  selection: "#4da3ff",
  flash: "#ffd76a",
  developmentOnly: "#c77d2e",
  notRead: "#8fa3c0",
};

const style = (kind: NodeKind, title: string, titleText: string, shape: NodeShape, clock = false): NodeStyle => ({
  kind, title, titleText, shape, ...(clock ? { clock } : {}),
});

export const NODE_STYLES: Record<NodeKind, NodeStyle> = {
  event: style("event", "#8f2b2b", "#f2e5e5", "titled"),
  function: style("function", "#2a5d8f", "#e2ecf5", "titled"),
  pure: style("pure", "#3d7a3d", "#e8f5e8", "titled"),
  cast: style("cast", "#2f8577", "#e5f5f1", "titled"),
  terminator: style("terminator", "#5d4a91", "#ece5f7", "titled"),
  operator: style("operator", "#3d3d46", "#cfd2d6", "compact"),
  latent: style("latent", "#2a5d8f", "#e2ecf5", "titled", true),
  macro: style("macro", "#5a5a5a", "#e8e8e8", "titled"),
  variableGet: style("variableGet", "#2e7d40", "#eaf5ec", "pill"),
  variableSet: style("variableSet", "#546a78", "#e8eef2", "titled"),
  flow: style("flow", "#c8c8c8", "#1c1c1c", "titled"),
  anim: style("anim", "#3f5a52", "#e2efe9", "titled"),
  knot: style("knot", "#9a9a9a", "#9a9a9a", "dot"),
  comment: style("comment", "#3d3d42", "#cfcfcf", "comment"),
  neutral: style("neutral", "#3d3d46", "#dcdcdc", "titled"),
};

export const EVENT_NODE_CLASSES = ["K2Node_Event", "K2Node_CustomEvent", "K2Node_InputAction", "K2Node_InputAxis",
  "K2Node_InputKey", "K2Node_InputTouch", "K2Node_ComponentBoundEvent", "K2Node_ActorBoundEvent"];
export const CALL_NODE_CLASSES = ["K2Node_CallFunction", "K2Node_CallArrayFunction", "K2Node_CallParentFunction",
  "K2Node_CallDelegate", "K2Node_CallMaterialParameterCollectionFunction", "K2Node_AddDelegate",
  "K2Node_RemoveDelegate", "K2Node_ClearDelegate", "K2Node_AssignDelegate", "K2Node_Message",
  "K2Node_GetDataTableRow", "K2Node_CreateWidget", "K2Node_SpawnActorFromClass", "K2Node_GenericCreateObject",
  "K2Node_SetFieldsInStruct"];
export const PURE_NODE_CLASSES = ["K2Node_MakeStruct", "K2Node_BreakStruct", "K2Node_MakeArray", "K2Node_MakeMap",
  "K2Node_MakeSet", "K2Node_GetSubsystem", "K2Node_ConvertAsset", "K2Node_CastByteToEnum",
  "K2Node_GetClassDefaults", "K2Node_EnumLiteral", "K2Node_FormatText", "K2Node_AnimGetter"];
export const OPERATOR_NODE_CLASSES = ["K2Node_CommutativeAssociativeBinaryOperator", "K2Node_PromotableOperator",
  "K2Node_EnumEquality", "K2Node_EnumInequality", "K2Node_GetArrayItem"];
export const LATENT_NODE_CLASSES = ["K2Node_AsyncAction", "K2Node_BaseAsyncTask", "K2Node_LoadAsset",
  "K2Node_PlayAnimation", "K2Node_PlayMontage"];
export const CAST_NODE_CLASSES = ["K2Node_DynamicCast", "K2Node_ClassDynamicCast"];
export const TERMINATOR_NODE_CLASSES = ["K2Node_FunctionEntry", "K2Node_FunctionResult"];
export const FLOW_NODE_CLASSES = ["K2Node_IfThenElse", "K2Node_ExecutionSequence", "K2Node_FlipFlop",
  "K2Node_MultiGate", "K2Node_DoOnceMultiInput", "K2Node_Select", "K2Node_Timeline"];
export const CALL_TITLE_CLASSES = ["K2Node_CallFunction", "K2Node_CallArrayFunction", "K2Node_CallParentFunction",
  "K2Node_CallMaterialParameterCollectionFunction", "K2Node_Message", "K2Node_VariableGet", "K2Node_VariableSet",
  "K2Node_FunctionEntry", "K2Node_FunctionResult", "K2Node_CommutativeAssociativeBinaryOperator",
  "K2Node_PromotableOperator"];

export const MATERIAL_OPERATOR_GLYPHS: Record<string, string> = {
  MaterialExpressionAdd: "+", MaterialExpressionSubtract: "−", MaterialExpressionMultiply: "×",
  MaterialExpressionDivide: "÷", MaterialExpressionPower: "xⁿ", MaterialExpressionDotProduct: "·",
  MaterialExpressionCrossProduct: "⨯", MaterialExpressionOneMinus: "1−x", MaterialExpressionAbs: "ABS",
  MaterialExpressionMax: "MAX", MaterialExpressionMin: "MIN", MaterialExpressionLerp: "LERP",
  MaterialExpressionLinearInterpolate: "LERP", MaterialExpressionClamp: "CLAMP", MaterialExpressionSaturate: "SAT",
  MaterialExpressionFrac: "FRAC", MaterialExpressionSine: "SIN", MaterialExpressionCosine: "COS",
};

export const FUNCTION_OPERATOR_GLYPHS: ReadonlyArray<[string, string]> = [
  ["Add_", "+"], ["Subtract_", "−"], ["Multiply_", "×"], ["Divide_", "÷"], ["Percent_", "%"],
  ["EqualEqual_", "=="], ["NotEqual_", "≠"], ["GreaterEqual_", "≥"], ["Greater_", ">"], ["LessEqual_", "≤"],
  ["Less_", "<"], ["BooleanAND$", "AND"], ["BooleanOR$", "OR"], ["BooleanXOR$", "XOR"], ["BooleanNAND$", "NAND"],
  ["Not_PreBool$", "NOT"], ["Max", "MAX"], ["Min", "MIN"], ["Abs", "ABS"], ["And_", "&"], ["Or_", "|"],
  ["Xor_", "^"], ["Conv_", "→"],
];

export const PIN_TYPE_COLORS: Record<string, string> = {
  exec: "#f5f5f5", bool: "#950000", boolean: "#950000", byte: "#00736d", int: "#2ecc9a", int64: "#9fd8ce",
  float: "#9ff348", double: "#9ff348", real: "#9ff348", string: "#f339d5", name: "#c8a4f0", text: "#e8779e",
  object: "#0086e0", class: "#6444c4", softobject: "#4ca6ff", softclass: "#8f6fff", interface: "#c9e07a",
  struct: "#1a49bf", delegate: "#ff3d3d", mc_delegate: "#ff3d3d", wildcard: "#7f7f7f", material: "#9fb4c4",
};
const OTHER_PIN_COLOR = "#9aa0a6";

export const NODE_TITLE_OVERRIDES: Record<string, string> = {
  K2Node_IfThenElse: "Branch", K2Node_ExecutionSequence: "Sequence", K2Node_FlipFlop: "FlipFlop",
  K2Node_MultiGate: "MultiGate", K2Node_Knot: "Reroute", K2Node_Self: "Self", K2Node_MakeArray: "Make Array",
  K2Node_MakeMap: "Make Map", K2Node_MakeSet: "Make Set", K2Node_MakeStruct: "Make Struct",
  K2Node_BreakStruct: "Break Struct", K2Node_DynamicCast: "Cast", K2Node_Timeline: "Timeline",
  K2Node_FunctionResult: "Return Node", K2Node_CreateWidget: "Create Widget", K2Node_CreateDelegate: "Create Event",
  K2Node_FormatText: "Format Text", K2Node_GetArrayItem: "GET", K2Node_SwitchString: "Switch on String",
  K2Node_SwitchInteger: "Switch on Int", K2Node_SwitchName: "Switch on Name", K2Node_Composite: "Collapsed Graph",
  K2Node_Tunnel: "Tunnel", EdGraphNode_Comment: "Comment", MaterialExpressionComment: "Comment",
  AnimGraphNode_TransitionResult: "Result", AnimGraphNode_StateResult: "Output Animation Pose",
  AnimGraphNode_Root: "Output Pose",
};

const startsWithAny = (cls: string, list: readonly string[]) => list.some((p) => cls.startsWith(p));

function kindFor(cls: string, pure: boolean | undefined): NodeKind {
  if (cls === "K2Node_Knot") return "knot";
  if (cls === "EdGraphNode_Comment" || cls === "MaterialExpressionComment") return "comment";
  if (cls === "MaterialExpressionReroute") return "knot";
  if (cls.startsWith("MaterialExpression")) {
    if (MATERIAL_OPERATOR_GLYPHS[cls]) return "operator";
    if (cls.includes("Parameter")) return "pure";
    if (cls.includes("Texture")) return "function";
    if (cls.includes("FunctionCall")) return "macro";
    return "neutral";
  }
  if (cls === "Material" || cls === "MaterialFunction") return "terminator";
  if (startsWithAny(cls, EVENT_NODE_CLASSES)) return "event";
  if (cls === "K2Node_VariableGet") return "variableGet";
  if (cls === "K2Node_VariableSet") return "variableSet";
  if (CAST_NODE_CLASSES.includes(cls)) return "cast";
  if (TERMINATOR_NODE_CLASSES.includes(cls)) return "terminator";
  if (OPERATOR_NODE_CLASSES.includes(cls)) return "operator";
  if (startsWithAny(cls, LATENT_NODE_CLASSES)) return "latent";
  if (startsWithAny(cls, PURE_NODE_CLASSES)) return "pure";
  if (cls === "K2Node_MacroInstance" || cls === "K2Node_Composite" || cls === "K2Node_Tunnel") return "macro";
  if (FLOW_NODE_CLASSES.includes(cls) || cls.startsWith("K2Node_Switch") || cls.startsWith("K2Node_ForEach"))
    return "flow";
  if (startsWithAny(cls, CALL_NODE_CLASSES)) return pure ? "pure" : "function";
  if (cls.startsWith("AnimGraphNode_")) return "anim";
  return "neutral";
}

export function nodeStyleFor(cls: string, pure?: boolean): NodeStyle {
  return NODE_STYLES[kindFor(cls, pure)];
}

export function operatorGlyph(cls: string, title: string | undefined): string {
  const material = MATERIAL_OPERATOR_GLYPHS[cls];
  if (material) return material;
  if (title) {
    for (const [pattern, glyph] of FUNCTION_OPERATOR_GLYPHS) {
      const whole = pattern.endsWith("$");
      const text = whole ? pattern.slice(0, -1) : pattern;
      if (whole ? title === text : title.startsWith(text)) return glyph;
    }
  }
  if (cls === "K2Node_GetArrayItem") return "GET";
  if (cls === "K2Node_EnumEquality") return "==";
  if (cls === "K2Node_EnumInequality") return "≠";
  if (!title) return "ƒ";
  return title.length > 10 ? `${title.slice(0, 9)}…` : title;
}

export function pinColor(category: string | undefined): string {
  return PIN_TYPE_COLORS[(category ?? "").toLowerCase()] ?? OTHER_PIN_COLOR;
}

export function statusColor(status: string | undefined): string | undefined {
  if (status === "added") return GRAPH_COLORS.added;
  if (status === "removed") return GRAPH_COLORS.removed;
  if (status === "modified") return GRAPH_COLORS.modified;
  return undefined;
}

export function isChanged(status: string | undefined): boolean {
  return status === "added" || status === "removed" || status === "modified";
}

/** Names repeat across a graph's nodes and pins: each is turned into words once. */
const HUMANIZED = new Map<string, string>();
const HUMANIZED_LIMIT = 20_000;

export function humanizeName(name: string): string {
  const known = HUMANIZED.get(name);
  if (known !== undefined) return known;
  const words = humanizeWords(name);
  if (HUMANIZED.size >= HUMANIZED_LIMIT) HUMANIZED.clear();
  HUMANIZED.set(name, words);
  return words;
}

function humanizeWords(name: string): string {
  return name
    .replace(/^K2_/, "")
    .replace(/_/g, " ")
    .replace(/([a-z0-9])([A-Z])/g, "$1 $2")
    .replace(/([A-Z]+)([A-Z][a-z])/g, "$1 $2")
    .replace(/([A-Za-z])([0-9])/g, "$1 $2")
    .replace(/\s+/g, " ")
    .trim();
}

export function nodeTitle(node: Pick<GraphNode, "class" | "title">): string {
  if (node.title) {
    return !node.title.includes(" ") && CALL_TITLE_CLASSES.includes(node.class) ? humanizeName(node.title) : node.title;
  }
  const fixed = NODE_TITLE_OVERRIDES[node.class];
  if (fixed) return fixed;
  let cls = node.class.replace(/^K2Node_/, "").replace(/^AnimGraphNode_/, "");
  if (cls.startsWith("MaterialExpression") && cls.length > "MaterialExpression".length)
    cls = cls.slice("MaterialExpression".length);
  return humanizeName(cls);
}

export function stripPinSuffix(name: string): string {
  const hash = name.lastIndexOf("#");
  return hash > 0 ? name.slice(0, hash) : name;
}

export function pinLabel(pin: GraphPin): string {
  let label = pin.displayName || stripPinSuffix(pin.name);
  if (!pin.displayName) {
    if (label === "execute" || label === "then") return "";
    if (/^b[A-Z]/.test(label) && pin.category.toLowerCase().startsWith("bool")) label = label.slice(1);
  }
  const human = humanizeName(label);
  return human.charAt(0).toUpperCase() + human.slice(1);
}

export function pinDefaultLabel(pin: GraphPin): string {
  if (pin.direction !== "input" || pin.isConnected || pin.category.toLowerCase() === "exec" || !pin.defaultValue)
    return "";
  return truncateLabel(pin.defaultValue, 20);
}

export function truncateLabel(text: string, n: number): string {
  return text.length <= n ? text : `${text.slice(0, n - 1)}…`;
}

export function visiblePins(node: GraphNode): { pins: GraphPin[]; collapsedAdvanced: boolean } {
  let collapsedAdvanced = false;
  const pins = (node.pins ?? []).filter((pin) => {
    const touched = pin.isConnected || pin.status !== undefined;
    if (touched) return true;
    if (pin.hidden) return false;
    if (pin.advanced && !node.advancedPinsExpanded) {
      collapsedAdvanced = true;
      return false;
    }
    return true;
  });
  return { pins, collapsedAdvanced };
}
