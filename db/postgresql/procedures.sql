-- Stored procedures of the report classes for PostgreSQL, as functions. The back end calls each
-- as SELECT * FROM name($1, ...): its rows are the procedure's rows, and a function whose one
-- result column is named RETURN_VALUE gives the procedure's return value instead. Arguments are
-- taken by position in the order the callers append them; one not passed is NULL. Result names are
-- quoted so that they keep their letters.
-- The callers double every apostrophe of the texts they send; the writing procedures store the
-- text itself, so a value does not grow with each save.

-- Parameter definitions of a report, in their order, for a page instance's default values.
CREATE FUNCTION usp_getReportDefRefsFromReportRef(p_report_ref integer DEFAULT NULL)
RETURNS TABLE ("ReportParameterDefinition_REF" integer, "ParameterName" varchar, "ParameterDefaultValue" varchar,
               "ParameterPrompt" varchar, "ParameterValueType" integer)
LANGUAGE sql AS $$
SELECT d.ReportParameterDefinition_REF, d.ParameterName, d.ParameterDefaultValue, d.ParameterPrompt,
       d.ParameterValueType
  FROM report_parameter_definition d
 WHERE d.Report_REF = p_report_ref
 ORDER BY d.ParameterOrder, d.ReportParameterDefinition_REF
$$;

-- The saved parameter values of a page instance, one row per definition that has one.
CREATE FUNCTION usp_getReportParameterPropsFromPageInstanceRef(p_page_instance_ref integer DEFAULT NULL)
RETURNS TABLE ("ReportParameterDefinition_REF" integer, "rpParameterUserDefined" boolean,
               "rpParametername" varchar, "rpparametervalue" varchar, "ParameterPrompt" varchar,
               "rpparameterValueType" integer, "reportparameter_REF" integer, "parameterpublic" boolean)
LANGUAGE sql AS $$
SELECT x.ReportParameterDefinition_REF, p.ParameterUserDefined, p.ParameterName, p.ParameterValue,
       p.ParameterPrompt, p.ParameterValueType, p.ReportParameter_REF, p.ParameterPublic
  FROM report_page_instance_parameter x
  JOIN report_parameter p ON p.ReportParameter_REF = x.ReportParameter_REF
  JOIN report_parameter_definition d ON d.ReportParameterDefinition_REF = x.ReportParameterDefinition_REF
 WHERE x.ReportPageInstance_Ref = p_page_instance_ref
 ORDER BY d.ParameterOrder, x.ReportParameterDefinition_REF
$$;

-- One parameter definition.
CREATE FUNCTION usp_getReportDefParamPropsFromReportDefRef(p_definition_ref integer DEFAULT NULL)
RETURNS TABLE ("ParameterName" varchar, "ParameterPassName" varchar, "ParameterDefaultValue" varchar,
               "ParameterValueType" integer, "ParameterOrder" smallint, "ParameterPrompt" varchar)
LANGUAGE sql AS $$
SELECT d.ParameterName, d.ParameterPassName, d.ParameterDefaultValue, d.ParameterValueType, d.ParameterOrder,
       d.ParameterPrompt
  FROM report_parameter_definition d
 WHERE d.ReportParameterDefinition_REF = p_definition_ref
$$;

CREATE FUNCTION usp_updateReportParameter(p_parameter_ref integer DEFAULT NULL, p_name varchar DEFAULT NULL,
                                          p_value varchar DEFAULT NULL, p_prompt varchar DEFAULT NULL,
                                          p_user_defined boolean DEFAULT NULL, p_value_type integer DEFAULT NULL,
                                          p_context_ref varchar DEFAULT NULL, p_public boolean DEFAULT NULL)
RETURNS void
LANGUAGE sql AS $$
UPDATE report_parameter
   SET ParameterName = replace(p_name, '''''', ''''),
       ParameterValue = replace(p_value, '''''', ''''),
       ParameterPrompt = replace(p_prompt, '''''', ''''),
       ParameterUserDefined = coalesce(p_user_defined, false),
       ParameterValueType = coalesce(p_value_type, ParameterValueType),
       ParameterContextRef = replace(p_context_ref, '''''', ''''),
       ParameterPublic = coalesce(p_public, false),
       UpdatedDateTime = CAST(statement_timestamp() AS timestamp(3))
 WHERE ReportParameter_REF = p_parameter_ref
$$;

-- Returns the key of the new parameter row.
CREATE FUNCTION usp_insertNewReportParameter(p_name varchar DEFAULT NULL, p_value varchar DEFAULT NULL,
                                             p_prompt varchar DEFAULT NULL, p_user_defined boolean DEFAULT NULL,
                                             p_value_type integer DEFAULT NULL, p_context_ref varchar DEFAULT NULL,
                                             p_public boolean DEFAULT NULL)
RETURNS TABLE ("RETURN_VALUE" integer)
LANGUAGE sql AS $$
INSERT INTO report_parameter (ParameterName, ParameterValue, ParameterPrompt, ParameterUserDefined,
                              ParameterValueType, ParameterContextRef, ParameterPublic, UpdatedDateTime)
VALUES (replace(p_name, '''''', ''''), replace(p_value, '''''', ''''), replace(p_prompt, '''''', ''''),
        coalesce(p_user_defined, false), coalesce(p_value_type, 7), replace(p_context_ref, '''''', ''''),
        coalesce(p_public, false), CAST(statement_timestamp() AS timestamp(3)))
RETURNING ReportParameter_REF
$$;

-- Points a page instance's entry for one definition at a parameter row, creating the entry when
-- there is none. A parameter row that the entry pointed at before and that nothing else refers to
-- can no longer be reached and is removed.
CREATE FUNCTION usp_updateXrefReportParamTable(p_page_instance_ref integer DEFAULT NULL,
                                               p_definition_ref integer DEFAULT NULL,
                                               p_parameter_ref integer DEFAULT NULL,
                                               p_user_context varchar DEFAULT NULL)
RETURNS void
LANGUAGE sql AS $$
DELETE FROM report_parameter
 WHERE ReportParameter_REF IN (SELECT x.ReportParameter_REF FROM report_page_instance_parameter x
                                WHERE x.ReportPageInstance_Ref = p_page_instance_ref
                                  AND x.ReportParameterDefinition_REF = p_definition_ref
                                  AND x.ReportParameter_REF <> p_parameter_ref)
   AND ReportParameter_REF NOT IN (SELECT y.ReportParameter_REF FROM report_page_instance_parameter y
                                    WHERE NOT (y.ReportPageInstance_Ref = p_page_instance_ref
                                               AND y.ReportParameterDefinition_REF = p_definition_ref));
INSERT INTO report_page_instance_parameter (ReportPageInstance_Ref, ReportParameterDefinition_REF,
                                            ReportParameter_REF, UserContext, UpdatedDateTime)
VALUES (p_page_instance_ref, p_definition_ref, p_parameter_ref, replace(p_user_context, '''''', ''''),
        CAST(statement_timestamp() AS timestamp(3)))
ON CONFLICT (ReportPageInstance_Ref, ReportParameterDefinition_REF) DO UPDATE
   SET ReportParameter_REF = EXCLUDED.ReportParameter_REF, UserContext = EXCLUDED.UserContext,
       UpdatedDateTime = EXCLUDED.UpdatedDateTime
$$;

CREATE FUNCTION usp_getReportPropsFromReportRef(p_report_ref integer DEFAULT NULL)
RETURNS TABLE ("ReportName" varchar, "ReportFileNameOld" varchar, "ReportFileNameNew" varchar,
               "ReportStatus" integer, "ASPFileNameNew" varchar)
LANGUAGE sql AS $$
SELECT r.ReportName, r.ReportFileNameOld, r.ReportFileNameNew, r.ReportStatus, r.ASPFileNameNew
  FROM report r
 WHERE r.Report_REF = p_report_ref
$$;

CREATE FUNCTION usp_getReportPageInstsRefFromReportRef(p_report_ref integer DEFAULT NULL)
RETURNS TABLE ("ReportPageInstance_Ref" integer)
LANGUAGE sql AS $$
SELECT pi.ReportPageInstance_Ref
  FROM report_page_instance pi
 WHERE pi.Report_REF = p_report_ref
 ORDER BY pi.PageReport_REF, pi.ReportPageInstance_Ref
$$;

CREATE FUNCTION usp_getReportDefParamPropsFromReportRef(p_report_ref integer DEFAULT NULL)
RETURNS TABLE ("ReportParameterDefinition_REF" integer, "Report_REF" integer, "parameterpassname" varchar,
               "Parametername" varchar, "ParameterDefaultValue" varchar, "ParameterValueType" integer,
               "ParameterOrder" smallint, "ParameterPrompt" varchar)
LANGUAGE sql AS $$
SELECT d.ReportParameterDefinition_REF, d.Report_REF, d.ParameterPassName, d.ParameterName,
       d.ParameterDefaultValue, d.ParameterValueType, d.ParameterOrder, d.ParameterPrompt
  FROM report_parameter_definition d
 WHERE d.Report_REF = p_report_ref
 ORDER BY d.ParameterOrder, d.ReportParameterDefinition_REF
$$;

-- The highest page number of a report's page instances; 0 when it has none.
CREATE FUNCTION usp_getnextPageInstanceRefFromReportRef(p_report_ref integer DEFAULT NULL)
RETURNS TABLE ("maxPageReport_Ref" smallint)
LANGUAGE sql AS $$
SELECT CAST(coalesce(max(pi.PageReport_REF), 0) AS smallint)
  FROM report_page_instance pi
 WHERE pi.Report_REF = p_report_ref
$$;

CREATE FUNCTION usp_updateReport(p_report_ref integer DEFAULT NULL, p_name varchar DEFAULT NULL,
                                 p_status integer DEFAULT NULL, p_context_user varchar DEFAULT NULL)
RETURNS void
LANGUAGE sql AS $$
UPDATE report
   SET ReportName = replace(p_name, '''''', ''''),
       ReportStatus = coalesce(p_status, ReportStatus),
       ContextUser = replace(p_context_user, '''''', ''''),
       UpdatedDateTime = CAST(statement_timestamp() AS timestamp(3))
 WHERE Report_REF = p_report_ref
$$;

CREATE FUNCTION usp_getReportPageInstanceFromRptPgInstanceRef(p_page_instance_ref integer DEFAULT NULL)
RETURNS TABLE ("Report_REF" integer, "PageName" varchar, "PageReport_REF" smallint, "PageReportStatus" integer)
LANGUAGE sql AS $$
SELECT pi.Report_REF, pi.PageName, pi.PageReport_REF, pi.PageReportStatus
  FROM report_page_instance pi
 WHERE pi.ReportPageInstance_Ref = p_page_instance_ref
$$;

CREATE FUNCTION usp_updateReportPageInstance(p_page_instance_ref integer DEFAULT NULL, p_name varchar DEFAULT NULL,
                                             p_page_report_ref integer DEFAULT NULL, p_status integer DEFAULT NULL,
                                             p_context_user varchar DEFAULT NULL)
RETURNS void
LANGUAGE sql AS $$
UPDATE report_page_instance
   SET PageName = replace(p_name, '''''', ''''),
       PageReport_REF = coalesce(p_page_report_ref, PageReport_REF),
       PageReportStatus = coalesce(p_status, PageReportStatus),
       ContextUser = replace(p_context_user, '''''', ''''),
       UpdatedDateTime = CAST(statement_timestamp() AS timestamp(3))
 WHERE ReportPageInstance_Ref = p_page_instance_ref
$$;

-- Returns the key of the new page instance; its status starts as active.
CREATE FUNCTION usp_insertNewPageInstance(p_report_ref integer DEFAULT NULL, p_name varchar DEFAULT NULL,
                                          p_page_report_ref integer DEFAULT NULL,
                                          p_context_user varchar DEFAULT NULL)
RETURNS TABLE ("RETURN_VALUE" integer)
LANGUAGE sql AS $$
INSERT INTO report_page_instance (Report_REF, PageName, PageReport_REF, PageReportStatus, ContextUser,
                                  UpdatedDateTime)
VALUES (p_report_ref, replace(p_name, '''''', ''''), coalesce(p_page_report_ref, 0), 1,
        replace(p_context_user, '''''', ''''), CAST(statement_timestamp() AS timestamp(3)))
RETURNING ReportPageInstance_Ref
$$;
