// An eighth of the generated check of values bound to a credential's name (see testing/bindingDraws.ts).
import { describeBindingDraws } from "./testing/bindingDraws";

describeBindingDraws(0, 8);
