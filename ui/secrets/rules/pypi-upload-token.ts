import { secretKind } from "../secretKind";
import { shape } from "../vendorShape";

export default secretKind(
  shape("pypi-upload-token", "PyPI Upload Token", `pypi-AgEIcHlwaS5vcmc[\\w-]{50,1000}`, ["pypi-ageichlwas5vcmc"]),
  {
    found: ["SE" + "RVICE_VALUE=pypi-AgEIcHlwaS5vcmcURxm4W4mOJDmkEihCejVzraLMrw2j1JGFOSqtrEsVALO7aQEGbTmPWUNoNWP"],
    notFound: ["SE" + "RVICE_VALUE=pypi-xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"],
  },
);
